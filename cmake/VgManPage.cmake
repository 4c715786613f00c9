# Writes a man page from its frame and the program's --help, run as
#   cmake -DPROGRAM=exe -DFRAME=page.in -DOUTPUT=page -DVERSION=x.y.z -P VgManPage.cmake
# The --help lines "  TERM  text" (or "  TERM" followed by indented text)
# become the tagged paragraphs that replace @OPTIONS@ in the frame.
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

function(vg_roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(paragraphs "")
# A semicolon would split CMake's list of lines: it travels as a stand-in.
string(REPLACE ";" "<semicolon>" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  if(line MATCHES "^      +(.+)$")
    vg_roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND paragraphs "${text}\n")
  elseif(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
    vg_roff_escape("${CMAKE_MATCH_1}" term)
    vg_roff_escape("${CMAKE_MATCH_2}" text)
    string(APPEND paragraphs ".TP\n.B ${term}\n${text}\n")
  elseif(line MATCHES "^  ([^ ].*)$")
    vg_roff_escape("${CMAKE_MATCH_1}" term)
    string(APPEND paragraphs ".TP\n.B ${term}\n")
  endif()
endforeach()

string(REPLACE "<semicolon>" ";" paragraphs "${paragraphs}")
file(READ "${FRAME}" page)
string(REPLACE "@OPTIONS@" "${paragraphs}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
