# Runs the floor check over the fixture tree beside this file and fails unless
# it reports exactly the faults planted there: an upward include (with its
# file, line and both folders), game code in the engine and in the art, and a
# folder without a floor; and nothing for the includes that keep to the floors.
#
#   cmake -DCHECKER=tools/check_floors.cmake -P tests/floors/check_floors_fixture.cmake

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/fixture -P "${CHECKER}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")

if(rc EQUAL 0)
  message(FATAL_ERROR "the floor check passed a tree with upward includes:\n${all}")
endif()

set(expected
  "src/art/Models.h:4: art includes enemies (\"enemies/Soldier.h\"), a floor above it"
  "src/enemies/Soldier.h:7: enemies includes level (\"level/GamePlay.h\"), a floor above it"
  "src/extra/Stray.h: folder \"extra\" has no floor"
  "src/platform/Engine.h:5: platform includes hub (\"hub/Monitor.h\"), a floor above it"
  "4 include(s) break the floors")
foreach(line IN LISTS expected)
  string(FIND "${all}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the floor check's report: ${line}\n--- report:\n${all}")
  endif()
endforeach()

# Includes of the own folder, a lower floor, a file beside it or a foreign header.
foreach(clean IN ITEMS "src/level/Scene.h" "src/hub/Monitor.h" "Soldier.h:4" "Soldier.h:5" "Soldier.h:6")
  string(FIND "${all}" "${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the floor check reported an include that keeps to the floors (${clean}):\n${all}")
  endif()
endforeach()
