# Runs itemdoc into a scratch file and compares it with the committed docs/ITEMS.md.
# Arguments: ITEMDOC, COMMITTED, SCRATCH, PANEL (the panel's answers).
execute_process(COMMAND ${ITEMDOC} ${SCRATCH} ${PANEL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "itemdoc failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH} ${COMMITTED}
  RESULT_VARIABLE differs)
file(REMOVE ${SCRATCH})
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what itemdoc writes; run itemdoc ${COMMITTED} ${PANEL}")
endif()
