# cmake -DBUILD_DIR=... -DSTAGE=... -P StagedInstallTest.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE}"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(expected
  bin/voidglide bin/vgtool
  share/voidglide/data/templates/menu_main.dat share/voidglide/data/fonts/LICENSES.txt share/voidglide/data/icon.png
  share/applications/org.voidglide.Voidglide.desktop share/metainfo/org.voidglide.Voidglide.metainfo.xml
  share/man/man6/voidglide.6 share/man/man1/vgtool.1
  share/doc/voidglide/LICENSE share/doc/voidglide/FONT-LICENSES.txt share/doc/voidglide/CHANGELOG.md)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/voidglide.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The desktop entry and the metainfo pass the freedesktop checkers.
execute_process(COMMAND desktop-file-validate "${STAGE}/share/applications/org.voidglide.Voidglide.desktop"
  RESULT_VARIABLE status OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate: ${findings}")
endif()
execute_process(COMMAND appstreamcli validate --no-net "${STAGE}/share/metainfo/org.voidglide.Voidglide.metainfo.xml"
  RESULT_VARIABLE status OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${findings}")
endif()

# The man pages carry every option of --help.
file(READ "${STAGE}/share/man/man6/voidglide.6" page)
foreach(option fullscreen "user\\-dir" fps headless)
  string(FIND "${page}" ".B \\-\\-${option}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "voidglide.6 lacks --${option}:\n${page}")
  endif()
endforeach()

# The first start plays the intro; the second opens the title page, loading it
# from the installed data (there is none beside the executable). The frame limit keeps the counted frames in real time.
foreach(start intro title)
  execute_process(
    COMMAND "${STAGE}/bin/voidglide" --headless --fps 60 --frames 150 --logs --user-dir "${STAGE}/user"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed game failed at its ${start} start (${status}):\n${errors}")
  endif()
endforeach()
file(READ "${STAGE}/bin/log.txt" log)
string(FIND "${log}" "Background loading started..." loading)
string(FIND "${log}" "OnTransitionFadeInFinished()" titleShown REVERSE)
if(EXISTS "${STAGE}/bin/data" OR loading EQUAL -1 OR titleShown LESS loading)
  message(FATAL_ERROR "the installed game did not reach the title page:\n${log}")
endif()
