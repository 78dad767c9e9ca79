# Checks that the source folders stay floors: a file under src/FOLDER/ may
# include its own folder and the folders below it, never one above it. The
# engine (platform) and the art include no game code at all.
#
#   cmake -DSOURCE_DIR=<repository> -P tools/check_floors.cmake
#
# Fails naming each file, line and the two folders. CTest runs it.

# Bottom to top. The executable's main.cpp (directly under src/) sits above them all.
set(FLOORS platform art hub ui services promo shell enemies level arena autoplay game)

if(NOT DEFINED SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
set(src "${SOURCE_DIR}/src")
if(NOT IS_DIRECTORY "${src}")
  message(FATAL_ERROR "check_floors: no src folder in ${SOURCE_DIR}")
endif()

list(LENGTH FLOORS top)
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp")
list(SORT files)

set(faults 0)
foreach(rel IN LISTS files)
  string(FIND "${rel}" "/" slash)
  if(slash EQUAL -1)
    set(from "src")
    set(fromFloor ${top})
  else()
    string(SUBSTRING "${rel}" 0 ${slash} from)
    list(FIND FLOORS "${from}" fromFloor)
    if(fromFloor EQUAL -1)
      message(NOTICE "src/${rel}: folder \"${from}\" has no floor; add it to FLOORS in tools/check_floors.cmake")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
  endif()

  file(STRINGS "${src}/${rel}" lines)
  set(lineNo 0)
  foreach(line IN LISTS lines)
    math(EXPR lineNo "${lineNo} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    string(FIND "${included}" "/" incSlash)
    if(incSlash EQUAL -1)
      continue()  # a file beside this one
    endif()
    string(SUBSTRING "${included}" 0 ${incSlash} to)
    list(FIND FLOORS "${to}" toFloor)
    if(toFloor EQUAL -1)
      continue()  # not one of ours (a third-party or test header)
    endif()
    if(toFloor GREATER fromFloor)
      message(NOTICE "src/${rel}:${lineNo}: ${from} includes ${to} (\"${included}\"), a floor above it")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  string(REPLACE ";" " < " order "${FLOORS}")
  message(FATAL_ERROR "check_floors: ${faults} include(s) break the floors (${order})")
endif()
list(LENGTH files count)
message(STATUS "check_floors: ${count} files keep to the floors")
