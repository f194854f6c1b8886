# Every shipped level played to its end by the real executable: `rivulet --headless
# --autoplay --level C_L` taps each piece to its solution through the game's own input and
# must exit 0 having printed exactly one line, a win, with three stars in a level that has a
# budget. A level with a water budget is played once more by a player who thinks 2 s before
# every tap, and must still earn three stars: the budget was measured at that pace, and the
# game's water must agree. A budget too tight for the level's own solution, a rule that
# never declares the win, or a solution that no longer fits its board fails here.
#
# The runs step 30 frames a second of game time, as a phone left alone does, which halves
# the frames to make. One test per chapter, each playing its levels in one run of the
# script: a start of the executable per level is cheap, a test per level is not under the
# sanitizers. Listed with the smoke tests (`ctest -L smoke`).
#
# The same levels are played once more with key presses alone (`--by-keys`): the arrows
# bring the keyboard's focus to each piece and Enter turns it, so every shipped level can be
# won from the keyboard, with three stars where it has a budget. A chapter takes a few
# seconds (a minute under the sanitizers).
if(TARGET rivulet)
  # The check runs as a script at test time; written here so that no *.cmake file under
  # tests/ runs at configure time.
  set(RIVULET_AUTOPLAY_CHECK ${CMAKE_CURRENT_BINARY_DIR}/autoplay_check.cmake)
  file(WRITE ${RIVULET_AUTOPLAY_CHECK} [=[
# Arguments: RIVULET, DATA_DIR, RESOURCES (the levels' folder), LEVELS (C_L, separated by
# commas), THINKING (ON: replay water levels at the thinking pace), WAY (empty, or a way to
# play such as --by-keys). Each level's mode is read
# from its record when the test runs, so a level remade since the build was configured is
# checked by what it is now.
function(play level think mode)
  file(REMOVE_RECURSE "${DATA_DIR}")
  set(name "Level_${level}")
  execute_process(
    COMMAND "${RIVULET}" --headless --fps 30 --autoplay ${WAY} --think ${think} --level "${level}" --data-dir "${DATA_DIR}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} (thinking ${think} s): rivulet exited with ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  if(NOT out MATCHES "^${name} won mode=[A-Za-z]+ stars=([0-3]) turns=[0-9]+ seconds=[0-9]+\\.[0-9]\n$")
    message(FATAL_ERROR "${name} (thinking ${think} s): expected one line reporting a win, got:\n${out}\nstderr:\n${err}")
  endif()
  if(NOT mode EQUAL 0 AND NOT CMAKE_MATCH_1 EQUAL 3)
    message(FATAL_ERROR "${name} (thinking ${think} s): a level with a budget must leave three stars:\n${out}")
  endif()
  message(STATUS "thinking ${think} s: ${out}")
endfunction()

string(REPLACE "," ";" levels "${LEVELS}")
foreach(level ${levels})
  file(READ "${RESOURCES}/Level_${level}.json" text)
  string(JSON mode ERROR_VARIABLE mode_error GET "${text}" LevelFeatures GameMode)
  if(mode_error)
    set(mode 1) # a record the game refuses fails in the run, and must not pass as Simple
  endif()
  play(${level} 0 ${mode})
  if(mode EQUAL 2 AND THINKING)
    play(${level} 2 ${mode})
  endif()
endforeach()
]=])

  # The shipped levels, grouped by chapter.
  file(GLOB RIVULET_SHIPPED_LEVELS CONFIGURE_DEPENDS ${RIVULET_CONTENT_DIR}/resources/Level_*.json)
  set(RIVULET_AUTOPLAY_CHAPTERS "")
  foreach(record ${RIVULET_SHIPPED_LEVELS})
    get_filename_component(level_name ${record} NAME_WE)
    if(NOT level_name MATCHES "^Level_([0-9]+)_([0-9]+)$")
      continue()
    endif()
    set(chapter ${CMAKE_MATCH_1})
    list(APPEND RIVULET_AUTOPLAY_LEVELS_${chapter} "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}")
    list(APPEND RIVULET_AUTOPLAY_CHAPTERS ${chapter})
  endforeach()
  list(REMOVE_DUPLICATES RIVULET_AUTOPLAY_CHAPTERS)
  list(SORT RIVULET_AUTOPLAY_CHAPTERS COMPARE NATURAL)

  # The thinking pace checks the levels, which the plain build does; under the sanitizers
  # one quick play of every level looks for faults of memory, at a fraction of the time.
  if(RIVULET_SANITIZE)
    set(RIVULET_AUTOPLAY_THINKING OFF)
  else()
    set(RIVULET_AUTOPLAY_THINKING ON)
  endif()
  foreach(chapter ${RIVULET_AUTOPLAY_CHAPTERS})
    list(SORT RIVULET_AUTOPLAY_LEVELS_${chapter} COMPARE NATURAL)
    list(JOIN RIVULET_AUTOPLAY_LEVELS_${chapter} "," levels)
    set(test_name autoplay_chapter_${chapter}_is_won)
    # A data folder of its own, emptied before every level, so a run never reads what
    # another left.
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_COMMAND} -DRIVULET=$<TARGET_FILE:rivulet> -DLEVELS=${levels}
              -DRESOURCES=${RIVULET_CONTENT_DIR}/resources -DTHINKING=${RIVULET_AUTOPLAY_THINKING}
              -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/autoplay/chapter_${chapter}
              -P ${RIVULET_AUTOPLAY_CHECK})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 900 LABELS smoke)

    # The keys reach the same code in every chapter: under the sanitizers the first chapter
    # played by keys looks for faults of memory there, the plain build plays them all.
    if(RIVULET_SANITIZE AND NOT RIVULET_SANITIZE_EVERY_LEVEL AND NOT chapter EQUAL 0)
      continue()
    endif()
    set(test_name by_keys_chapter_${chapter}_is_won)
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_COMMAND} -DRIVULET=$<TARGET_FILE:rivulet> -DLEVELS=${levels}
              -DRESOURCES=${RIVULET_CONTENT_DIR}/resources -DTHINKING=OFF -DWAY=--by-keys
              -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/by_keys/chapter_${chapter}
              -P ${RIVULET_AUTOPLAY_CHECK})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 900 LABELS smoke)
  endforeach()
endif()
