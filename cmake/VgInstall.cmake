# Install rules and the Debian package. The layout follows GNUInstallDirs:
#   bin/voidglide, bin/vgtool, bin/voidglide-server
#   share/voidglide/data/           the game data (the game looks beside itself, then in ../share/voidglide)
#   share/applications, share/metainfo, share/icons/hicolor/<size>/apps
#   share/man/man6/voidglide.6, share/man/man1/vgtool.1
#   share/doc/voidglide/            README, CHANGELOG, LICENSE and the fonts' licences
include(GNUInstallDirs)

set(VG_APP_ID org.voidglide.Voidglide)
set(VG_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(VG_GENERATED_DIR "${PROJECT_BINARY_DIR}/packaging")
set(VG_BUILT_DATA_DIR "${PROJECT_BINARY_DIR}/data")  # made by cmake/VgData.cmake

install(TARGETS voidglide vgtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET voidglide-server)
  install(TARGETS voidglide-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY "${VG_BUILT_DATA_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/voidglide/data)

install(FILES "${VG_PACKAGING_DIR}/${VG_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${VG_PACKAGING_DIR}/${VG_APP_ID}.metainfo.xml.in" "${VG_GENERATED_DIR}/${VG_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${VG_GENERATED_DIR}/${VG_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# content/art/icon.art paints each picture at its size and at twice it.
foreach(pair IN ITEMS 16:icon_16 32:icon_16__2x 24:icon_24 48:icon_24__2x 64:icon_64 128:icon_128 256:icon_128__2x)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 size)
  list(GET pair 1 picture)
  install(FILES "${PROJECT_BINARY_DIR}/icons/textures/${picture}.png" RENAME voidglide.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The man pages' option and command lists come from the programs' --help.
set(vg_man_pages)
foreach(entry IN ITEMS voidglide:6 vgtool:1)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 section)
  set(page "${VG_GENERATED_DIR}/${program}.${section}")
  add_custom_command(
    OUTPUT "${page}"
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DFRAME=${VG_PACKAGING_DIR}/${program}.${section}.in
            -DOUTPUT=${page} -DVERSION=${PROJECT_VERSION} -P "${PROJECT_SOURCE_DIR}/cmake/VgManPage.cmake"
    DEPENDS ${program} "${VG_PACKAGING_DIR}/${program}.${section}.in" "${PROJECT_SOURCE_DIR}/cmake/VgManPage.cmake"
    COMMENT "Writing the man page ${program}(${section})"
    VERBATIM)
  list(APPEND vg_man_pages "${page}")
  install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(vg_man_pages ALL DEPENDS ${vg_man_pages})

# The package's name in lower case, as Debian spells the folder; "copyright"
# is where Debian tools look for the licence.
set(VG_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/voidglide)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${PROJECT_SOURCE_DIR}/LICENSE"
  DESTINATION ${VG_DOC_DIR})
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" RENAME copyright DESTINATION ${VG_DOC_DIR})
install(FILES "${VG_BUILT_DATA_DIR}/fonts/LICENSES.txt" RENAME FONT-LICENSES.txt DESTINATION ${VG_DOC_DIR})

# cpack -G DEB in a release build makes the package; dpkg-shlibdeps finds the
# libraries the binaries link and writes them as the dependencies.
set(CPACK_PACKAGE_NAME voidglide)
set(CPACK_PACKAGE_VENDOR "The Voidglide developers")
set(CPACK_PACKAGE_CONTACT "The Voidglide developers <voidglide@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2-D space arcade game of gravity, wind and a pulling control point")
set(CPACK_PACKAGE_DESCRIPTION
  "You never steer the craft: holding the mouse or a stick places a control point that pulls it, while attractors, black holes, twirls, walls, wind and drag act on it.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The OpenGL driver is loaded at run time, so no linked library names it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# libcurl is opened at run time too (the online services); without it the
# game plays offline, but it is part of the game as shipped.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
