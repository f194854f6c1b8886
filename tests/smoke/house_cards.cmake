# A fresh install's first chapter played by `rivulet --headless --autoplay` with a settings
# file that sets no advertising delay: between levels a house card comes up, is closed as a
# player closes it, and every level is still won. Listed with the smoke tests.
if(TARGET rivulet)
  set(RIVULET_HOUSE_CARDS_CHECK ${CMAKE_CURRENT_BINARY_DIR}/house_cards_check.cmake)
  file(WRITE ${RIVULET_HOUSE_CARDS_CHECK} [=[
file(REMOVE_RECURSE "${DATA_DIR}")
file(WRITE "${DATA_DIR}/config.json" "{\"adsDelay\": 0, \"adsDelayFirstStart\": 0}\n")
execute_process(
  COMMAND "${RIVULET}" --headless --autoplay --data-dir "${DATA_DIR}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rivulet exited with ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(LENGTH lines count)
string(REGEX MATCHALL " won mode=" wins "${out}")
list(LENGTH wins won)
if(count LESS 2 OR NOT won EQUAL count)
  message(FATAL_ERROR "expected every level of the first chapter won, got:\n${out}\nstderr:\n${err}")
endif()
if(NOT err MATCHES "House card shown: [a-z-]+ \\(" OR NOT err MATCHES "House card closed: [a-z-]+")
  message(FATAL_ERROR "expected a house card shown and closed between levels; stderr:\n${err}")
endif()
message(STATUS "${out}")
]=])
  add_test(NAME autoplay_first_chapter_with_house_cards
    COMMAND ${CMAKE_COMMAND} -DRIVULET=$<TARGET_FILE:rivulet>
            -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/house_cards -P ${RIVULET_HOUSE_CARDS_CHECK})
  set_tests_properties(autoplay_first_chapter_with_house_cards PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300 LABELS smoke)
endif()
