# The audio log of a played level: `rivulet --headless --autoplay --level 0_5 --audio-log`
# writes one tap per turn, the water coming in, the win and a chime for each of the three
# stars; with the player's sound switch stored as off, it writes none of them. Listed with
# the smoke tests (`ctest -L smoke`).
if(TARGET rivulet)
  set(RIVULET_AUDIO_LOG_CHECK ${CMAKE_CURRENT_BINARY_DIR}/audio_log_check.cmake)
  file(WRITE ${RIVULET_AUDIO_LOG_CHECK} [=[
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
if(SOUND_OFF)
  file(WRITE "${DATA_DIR}/keys.json" "{\"sound\": 0}\n")
endif()
set(log "${DATA_DIR}/audio.log")
execute_process(
  COMMAND "${RIVULET}" --headless --autoplay --level 0_5 --data-dir "${DATA_DIR}" --audio-log "${log}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Level_0_5 won mode=[A-Za-z]+ stars=3 turns=([0-9]+) ")
  message(FATAL_ERROR "expected a three-star win, got ${rc}:\n${out}\n${err}")
endif()
set(turns ${CMAKE_MATCH_1})
file(STRINGS "${log}" lines)
set(taps 0)
foreach(line ${lines})
  if(NOT line MATCHES "^[0-9]+\\.[0-9][0-9][0-9] [A-Za-z_/0-9]+ [A-Za-z]+Source [01]\\.[0-9][0-9][0-9] (loop|once)$")
    message(FATAL_ERROR "not a log line: \"${line}\"")
  endif()
  if(line MATCHES " Sounds/tap_[1-4] EfxSource 0\\.300 once$")
    math(EXPR taps "${taps} + 1")
  endif()
endforeach()
string(JOIN "\n" text ${lines})
if(SOUND_OFF)
  if(lines)
    message(FATAL_ERROR "sound is off, yet the log holds:\n${text}")
  endif()
  return()
endif()
if(NOT taps EQUAL turns)
  message(FATAL_ERROR "${turns} turns but ${taps} taps:\n${text}")
endif()
foreach(expected
    " Sounds/water_stream WaterStreamSource 0.000 loop"
    " Sounds/win OtherSource 0.500 once"
    " Sounds/star_1 EfxSource 0.600 once"
    " Sounds/star_2 EfxSource 0.600 once"
    " Sounds/star_3 EfxSource 0.600 once")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${expected}\" in the log:\n${text}")
  endif()
endforeach()
message(STATUS "${text}")
]=])
  foreach(mode on off)
    set(test_name audio_log_of_level_0_5_with_sound_${mode})
    set(off 0)
    if(mode STREQUAL "off")
      set(off 1)
    endif()
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_COMMAND} -DRIVULET=$<TARGET_FILE:rivulet> -DSOUND_OFF=${off}
              -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/audio_log/${mode} -P ${RIVULET_AUDIO_LOG_CHECK})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300 LABELS smoke)
  endforeach()
endif()
