# Every shipped level played by its hints: `rivulet --headless --autoplay --by-hints --level
# C_L` asks for a hint, taps the piece it points at, and repeats. It must win using exactly
# as many turns as the solver's fewest for the level (`rivulet-levels solve`): a hint that
# names a piece already in place, or sends the player the long way round, costs turns and
# fails here. Listed with the smoke tests (`ctest -L smoke`).
if(TARGET rivulet)
  set(RIVULET_BY_HINTS_CHECK ${CMAKE_CURRENT_BINARY_DIR}/by_hints_check.cmake)
  file(WRITE ${RIVULET_BY_HINTS_CHECK} [=[
execute_process(
  COMMAND "${TOOL}" solve "${RESOURCES}" "${CHAPTER}" "${LEVEL}"
  OUTPUT_VARIABLE solved ERROR_VARIABLE solve_err RESULT_VARIABLE solve_rc)
if(NOT solve_rc EQUAL 0 OR NOT solved MATCHES "won in ([0-9]+) turns")
  message(FATAL_ERROR "the solver gave no fewest turns (${solve_rc}):\n${solved}\n${solve_err}")
endif()
set(fewest ${CMAKE_MATCH_1})
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${RIVULET}" --headless --autoplay --by-hints --level "${CHAPTER}_${LEVEL}" --data-dir "${DATA_DIR}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rivulet exited with ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out MATCHES "^${NAME} won mode=[A-Za-z]+ stars=[0-3] turns=([0-9]+) seconds=[0-9]+\\.[0-9]\n$")
  message(FATAL_ERROR "expected one line reporting a win, got:\n${out}\nstderr:\n${err}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL fewest)
  message(FATAL_ERROR "won in ${CMAKE_MATCH_1} turns by the hints; the solver's fewest is ${fewest}\n${out}")
endif()
message(STATUS "${out}")
]=])

  file(GLOB RIVULET_HINTED_LEVELS CONFIGURE_DEPENDS ${RIVULET_CONTENT_DIR}/resources/Level_*.json)
  foreach(record ${RIVULET_HINTED_LEVELS})
    get_filename_component(level_name ${record} NAME_WE)
    if(NOT level_name MATCHES "^Level_([0-9]+)_([0-9]+)$")
      continue()
    endif()
    # Whether a hint takes the shortest way is a question of the puzzle, answered by the plain
    # build for every level; under the sanitizers each chapter's first level walks the hint's
    # code for faults of memory.
    if(RIVULET_SANITIZE AND NOT RIVULET_SANITIZE_EVERY_LEVEL AND NOT CMAKE_MATCH_2 EQUAL 0)
      continue()
    endif()
    set(test_name by_hints_${level_name}_is_won_in_the_fewest_turns)
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_COMMAND} -DRIVULET=$<TARGET_FILE:rivulet> -DTOOL=$<TARGET_FILE:rivulet-levels>
              -DRESOURCES=${RIVULET_CONTENT_DIR}/resources -DCHAPTER=${CMAKE_MATCH_1} -DLEVEL=${CMAKE_MATCH_2}
              -DNAME=${level_name} -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/by_hints/${level_name}
              -P ${RIVULET_BY_HINTS_CHECK})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300 LABELS smoke)
  endforeach()
endif()
