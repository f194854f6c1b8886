# Runs `rivulet-levels verify` on a folder of broken levels and checks that it fails and
# names every fault. Arguments: TOOL, FOLDER.
execute_process(COMMAND ${TOOL} verify ${FOLDER} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "verify passed a folder of broken levels:\n${out}${err}")
endif()
foreach(expected
    "LevelSolutions/Level_0_0.json: the water does not reach an outlet"
    "LevelSolutions/Level_0_0.json: water spills at 1 exit(s)"
    "Level_0_0: a turn budget of 1 leaves no three stars 2 turns above the fewest (2)"
    "LevelSolutions/Level_0_1.json: missing"
    "Level_0_1: a water budget of 3 leaves no three stars"
    "Level_0_1: the same puzzle as Level_0_0, turned or mirrored"
    "Level_0_1: difficulty 4.9 falls more than 15 % below Level_0_0's"
    "Level_0_2: the water reaches an outlet before the first turn"
    "Level_0_7.json: not in the chapter list"
    "LevelSolutions/Level_0_5.json: not in the chapter list")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "verify did not report \"${expected}\":\n${err}")
  endif()
endforeach()
