# Every shipped level played to its end by the real executable: `rivulet --headless
# --autoplay --level C_L` taps each piece to its solution through the game's own input and
# must exit 0 having printed exactly one line, a win. A budget too tight for the level's
# own solution, a rule that never declares the win, or a solution that no longer fits its
# board fails here. Listed with the smoke tests (`ctest -L smoke`).
if(TARGET rivulet)
  # The check runs as a script at test time; written here so that no *.cmake file under
  # tests/ runs at configure time.
  set(RIVULET_AUTOPLAY_CHECK ${CMAKE_CURRENT_BINARY_DIR}/autoplay_check.cmake)
  file(WRITE ${RIVULET_AUTOPLAY_CHECK} [=[
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${RIVULET}" --headless --autoplay --level "${LEVEL}" --data-dir "${DATA_DIR}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rivulet exited with ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out MATCHES "^${NAME} won mode=[A-Za-z]+ stars=[0-3] turns=[0-9]+ seconds=[0-9]+\\.[0-9]\n$")
  message(FATAL_ERROR "expected one line reporting a win, got:\n${out}\nstderr:\n${err}")
endif()
message(STATUS "${out}")
]=])

  file(GLOB RIVULET_SHIPPED_LEVELS CONFIGURE_DEPENDS ${RIVULET_CONTENT_DIR}/resources/Level_*.json)
  foreach(record ${RIVULET_SHIPPED_LEVELS})
    get_filename_component(level_name ${record} NAME_WE)
    if(NOT level_name MATCHES "^Level_([0-9]+)_([0-9]+)$")
      continue()
    endif()
    set(test_name autoplay_${level_name}_is_won)
    # A data folder of its own, emptied first, so a run never reads what another left.
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_COMMAND} -DRIVULET=$<TARGET_FILE:rivulet> -DLEVEL=${CMAKE_MATCH_1}_${CMAKE_MATCH_2}
              -DNAME=${level_name} -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/autoplay/${level_name}
              -P ${RIVULET_AUTOPLAY_CHECK})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300 LABELS smoke)
  endforeach()
endif()
