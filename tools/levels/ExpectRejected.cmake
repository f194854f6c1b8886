# Runs `rivulet-levels verify` on a folder of broken levels and checks that it fails and
# names every fault. Arguments: TOOL, FOLDER.
execute_process(COMMAND ${TOOL} verify ${FOLDER} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "verify passed a folder of broken levels:\n${out}${err}")
endif()
foreach(expected
    "LevelSolutions/Level_0_0.json: the water does not reach an outlet"
    "LevelSolutions/Level_0_0.json: water spills at 1 exit(s)"
    "Level_0_0: needs 2 turns at least, the budget is 1"
    "LevelSolutions/Level_0_1.json: missing"
    "Level_0_2.json: not in the chapter list")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "verify did not report \"${expected}\":\n${err}")
  endif()
endforeach()
