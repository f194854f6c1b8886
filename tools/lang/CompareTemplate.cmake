# The committed template is exactly what rivulet-lang makes from the game's keys today.
execute_process(COMMAND ${TOOL} template ${LANG_DIR} --out ${OUT} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "rivulet-lang template failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${LANG_DIR}/rivulet.pot RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "content/lang/rivulet.pot is not the template of the current keys; remake it with "
                      "build/tools/lang/rivulet-lang template content/lang")
endif()
