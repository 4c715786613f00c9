# Builds the data folder "data" beside the game executable from the recipes in
# content/ with the generators in tools/. Every output is declared, so a
# changed recipe or generator remakes only what depends on it, and a deleted
# data folder is made again by the next build.
set(VG_DATA_DIR "${PROJECT_BINARY_DIR}/data")
set(VG_CONTENT_DIR "${PROJECT_SOURCE_DIR}/content")
set(VG_FONT_FACE_DIRS /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/dejavu)
set(VG_FONT_LICENCES /usr/share/doc/fonts-liberation/copyright /usr/share/doc/fonts-dejavu-core/copyright)

# One recipe per font: content/fonts/<name>.font.
set(VG_FONT_RECIPES debug arial arial_bold title title_glow hud)
# One recipe per atlas page: content/art/<page>.art.
set(VG_ART_RECIPES space fx ui craft title game)
# One recipe per sound effect, content/sounds/<name>.sound, and per music track,
# content/music/<name>.track.
set(VG_SOUND_RECIPES ui_tap ui_hover popup_whoosh craft_launch wall_warning crash checkpoint target_reached
  new_best achievement)
set(VG_MUSIC_RECIPES dark_times the_descent lost_frontier the_way_out hitman)

foreach(path IN LISTS VG_FONT_FACE_DIRS VG_FONT_LICENCES)
  if(NOT EXISTS "${path}")
    message(WARNING "${path} is missing: install fonts-liberation and fonts-dejavu-core (scripts/install-deps)")
  endif()
endforeach()

set(vg_data_outputs)
set(vg_face_dir_args)
foreach(folder IN LISTS VG_FONT_FACE_DIRS)
  list(APPEND vg_face_dir_args --face-dir "${folder}")
endforeach()

foreach(font IN LISTS VG_FONT_RECIPES)
  set(outputs
    "${VG_DATA_DIR}/fonts/${font}.fnt" "${VG_DATA_DIR}/fonts/${font}__2x.fnt"
    "${VG_DATA_DIR}/textures/font_${font}.png" "${VG_DATA_DIR}/textures/font_${font}__2x.png")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND vg_fontgen --out "${VG_DATA_DIR}" ${vg_face_dir_args} "${VG_CONTENT_DIR}/fonts/${font}.font"
    DEPENDS vg_fontgen "${VG_CONTENT_DIR}/fonts/${font}.font"
    COMMENT "Rendering font ${font}"
    VERBATIM)
  list(APPEND vg_data_outputs ${outputs})
endforeach()

add_custom_command(
  OUTPUT "${VG_DATA_DIR}/fonts/LICENSES.txt"
  COMMAND vg_fontgen --licences "${VG_DATA_DIR}/fonts/LICENSES.txt" ${VG_FONT_LICENCES}
  DEPENDS vg_fontgen ${VG_FONT_LICENCES}
  COMMENT "Writing font licences"
  VERBATIM)
list(APPEND vg_data_outputs "${VG_DATA_DIR}/fonts/LICENSES.txt")

# The atlas file is written last by the generator, so it marks a finished page
# (its pictures and any stand-alone textures of the same recipe).
foreach(page IN LISTS VG_ART_RECIPES)
  set(recipe "${VG_CONTENT_DIR}/art/${page}.art")
  add_custom_command(
    OUTPUT "${VG_DATA_DIR}/resources/${page}.atlas"
    COMMAND vg_artgen --out "${VG_DATA_DIR}" "${recipe}"
    DEPENDS vg_artgen "${recipe}"
    COMMENT "Painting art page ${page}"
    VERBATIM)
  list(APPEND vg_data_outputs "${VG_DATA_DIR}/resources/${page}.atlas")
endforeach()

foreach(sound IN LISTS VG_SOUND_RECIPES)
  set(recipe "${VG_CONTENT_DIR}/sounds/${sound}.sound")
  add_custom_command(
    OUTPUT "${VG_DATA_DIR}/sounds/${sound}.wav"
    COMMAND vg_soundgen --out "${VG_DATA_DIR}" "${recipe}"
    DEPENDS vg_soundgen "${recipe}"
    COMMENT "Synthesising sound ${sound}"
    VERBATIM)
  list(APPEND vg_data_outputs "${VG_DATA_DIR}/sounds/${sound}.wav")
endforeach()

foreach(track IN LISTS VG_MUSIC_RECIPES)
  set(recipe "${VG_CONTENT_DIR}/music/${track}.track")
  add_custom_command(
    OUTPUT "${VG_DATA_DIR}/music/${track}.ogg"
    COMMAND vg_soundgen --out "${VG_DATA_DIR}" "${recipe}"
    DEPENDS vg_soundgen "${recipe}"
    COMMENT "Composing music ${track}"
    VERBATIM)
  list(APPEND vg_data_outputs "${VG_DATA_DIR}/music/${track}.ogg")
endforeach()

# Templates and language tables are written by hand and copied as they are:
# content/templates/<name>.dat gives template <name>, content/lang/<file>.json
# a language table read by fixed name.
set(VG_TEMPLATES black intro intro_game menu_main
  game_hud game_hud_button game_hud_tap game_earth game_ghost game_touch game_grid game_achievement
  level_0100_bg level_0200_bg level_0300_bg level_0400_bg level_0500_bg level_0600_bg level_0700_bg level_0800_bg
  menu_hud menu_popup_anim menu_scores menu_button_level menu_scores_entry menu_scores_steam)
set(VG_LANGUAGE_FILES 01.en)

foreach(template IN LISTS VG_TEMPLATES)
  set(source "${VG_CONTENT_DIR}/templates/${template}.dat")
  set(output "${VG_DATA_DIR}/templates/${template}.dat")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}"
    DEPENDS "${source}"
    COMMENT "Copying template ${template}"
    VERBATIM)
  list(APPEND vg_data_outputs "${output}")
endforeach()

# Levels are compiled from their sources: content/levels/<name>.level gives
# template <name>.
set(VG_LEVELS level_0101 level_0102 level_0103 level_0104
  level_0201 level_0202 level_0203 level_0204 level_0205 level_0206 level_0207 level_0208
  level_0301 level_0302 level_0303 level_0304 level_0305 level_0306 level_0307 level_0308
  level_0401 level_0402 level_0403 level_0404 level_0405 level_0406 level_0407 level_0408
  level_0501 level_0502 level_0503 level_0504 level_0505 level_0506 level_0507 level_0508
  level_0601 level_0602 level_0603 level_0604 level_0605 level_0606 level_0607 level_0608
  level_0701 level_0702 level_0703 level_0704 level_0705 level_0706 level_0707 level_0708
  level_0801 level_0802 level_0803 level_0804 level_0805 level_0806 level_0807 level_0808)

foreach(level IN LISTS VG_LEVELS)
  set(source "${VG_CONTENT_DIR}/levels/${level}.level")
  set(output "${VG_DATA_DIR}/templates/${level}.dat")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VG_DATA_DIR}/templates"
    COMMAND vg_levelgen --out "${VG_DATA_DIR}/templates" "${source}"
    DEPENDS vg_levelgen "${source}"
    COMMENT "Compiling level ${level}"
    VERBATIM)
  list(APPEND vg_data_outputs "${output}")
endforeach()

foreach(table IN LISTS VG_LANGUAGE_FILES)
  set(source "${VG_CONTENT_DIR}/lang/${table}.json")
  set(output "${VG_DATA_DIR}/lang/${table}.json")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}"
    DEPENDS "${source}"
    COMMENT "Copying language table ${table}"
    VERBATIM)
  list(APPEND vg_data_outputs "${output}")
endforeach()

# The icon is painted apart from the game's pages (the desktop's sizes are
# installed from build/icons); the window's own copy is data/icon.png.
set(VG_ICON_DIR "${PROJECT_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT "${VG_ICON_DIR}/resources/icon.atlas"
  COMMAND vg_artgen --out "${VG_ICON_DIR}" "${VG_CONTENT_DIR}/art/icon.art"
  DEPENDS vg_artgen "${VG_CONTENT_DIR}/art/icon.art"
  COMMENT "Painting the icon"
  VERBATIM)
add_custom_command(
  OUTPUT "${VG_DATA_DIR}/icon.png"
  COMMAND ${CMAKE_COMMAND} -E copy "${VG_ICON_DIR}/textures/icon_64.png" "${VG_DATA_DIR}/icon.png"
  DEPENDS "${VG_ICON_DIR}/resources/icon.atlas"
  COMMENT "Copying the window icon"
  VERBATIM)
list(APPEND vg_data_outputs "${VG_ICON_DIR}/resources/icon.atlas" "${VG_DATA_DIR}/icon.png")

# The online services' default addresses (content/config/online.json).
add_custom_command(
  OUTPUT "${VG_DATA_DIR}/config/online.json"
  COMMAND ${CMAKE_COMMAND} -E copy "${VG_CONTENT_DIR}/config/online.json" "${VG_DATA_DIR}/config/online.json"
  DEPENDS "${VG_CONTENT_DIR}/config/online.json"
  COMMENT "Copying the online settings"
  VERBATIM)
list(APPEND vg_data_outputs "${VG_DATA_DIR}/config/online.json")

add_custom_target(vg_data ALL DEPENDS ${vg_data_outputs})

# Pictures of every level with its reference run, for designers and reviews
# (not part of the default build).
set(vg_map_commands)
foreach(level IN LISTS VG_LEVELS)
  list(APPEND vg_map_commands COMMAND vgtool level-map --data "${VG_DATA_DIR}"
    --input "${VG_CONTENT_DIR}/levels/${level}.input" "${level}"
    "${PROJECT_BINARY_DIR}/level-maps/${level}.png")
endforeach()
set(vg_level_numbers)
foreach(level IN LISTS VG_LEVELS)
  string(REGEX REPLACE "^level_0*" "" number "${level}")
  list(APPEND vg_level_numbers "${number}")
endforeach()
add_custom_target(vg_level_maps
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/level-maps"
  ${vg_map_commands}
  COMMAND vgtool level-sheet --data "${VG_DATA_DIR}" --inputs "${VG_CONTENT_DIR}/levels"
    "${PROJECT_BINARY_DIR}/level-maps/contact-sheet.png" ${vg_level_numbers}
  DEPENDS vg_data vgtool
  COMMENT "Drawing the level maps into level-maps/"
  VERBATIM)
