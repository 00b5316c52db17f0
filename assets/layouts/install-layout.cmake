# Puts one layout file into res/: reads SOURCE, expands @FOLLOWER@ when FOLLOWER is
# given (the flaming endings share one source), checks that the result is a layout
# document (JSON with a version 1 and a root node object) and writes it to OUTPUT.
#
#   cmake -DSOURCE=<file> -DOUTPUT=<res/X.csb> -DNAME=<res/X.csb> [-DFOLLOWER=03]
#         -P install-layout.cmake
#
# Every failure names the layout and its source, so a missing or broken file stops the
# build at that file. The full check (node types, fields, pictures, names the game looks
# up) is the asset manifest test, tests/assets.
if(NOT DEFINED SOURCE OR NOT DEFINED OUTPUT OR NOT DEFINED NAME)
  message(FATAL_ERROR "install-layout.cmake: SOURCE, OUTPUT and NAME are required")
endif()
if(NOT EXISTS "${SOURCE}")
  message(FATAL_ERROR "layout ${NAME}: its source ${SOURCE} does not exist")
endif()

file(READ "${SOURCE}" text)
if(DEFINED FOLLOWER)
  if(NOT FOLLOWER MATCHES "^0[1-7]$")
    message(FATAL_ERROR "layout ${NAME}: follower \"${FOLLOWER}\" is not 01 to 07")
  endif()
  string(CONFIGURE "${text}" text @ONLY)
endif()
if(text MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "layout ${NAME} (${SOURCE}): unexpanded placeholder ${CMAKE_MATCH_0}")
endif()

string(JSON version ERROR_VARIABLE problem GET "${text}" version)
if(problem)
  message(FATAL_ERROR "layout ${NAME} (${SOURCE}): ${problem}")
endif()
if(NOT version EQUAL 1)
  message(FATAL_ERROR "layout ${NAME} (${SOURCE}): version is ${version}, not 1")
endif()
string(JSON root_type ERROR_VARIABLE problem TYPE "${text}" root)
if(problem OR NOT root_type STREQUAL "OBJECT")
  message(FATAL_ERROR "layout ${NAME} (${SOURCE}): no root node object")
endif()

# Written beside the target and renamed, so that a failed step leaves no half file.
file(WRITE "${OUTPUT}.part" "${text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
