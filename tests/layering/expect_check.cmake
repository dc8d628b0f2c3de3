# Runs tools/check_layers.cmake on one fixture and checks its verdict, so a check that passes
# everything (or refuses everything) fails this test.
#   cmake -DCHECK=tools/check_layers.cmake -DROOT=repo -DLAYER=game -DFIXTURE=file -DEXPECTED=pass|regex -P expect_check.cmake
# EXPECTED "pass": the check must succeed and print nothing. Otherwise it must fail and print a
# file:line refusal matching EXPECTED.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DLAYER=${LAYER} -DFILES=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(printed "${out}${err}")
if(EXPECTED STREQUAL "pass")
  if(NOT result EQUAL 0 OR NOT printed STREQUAL "")
    message(FATAL_ERROR "expected ${FIXTURE} to pass the ${LAYER} layer's check; it said (${result}):\n${printed}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "expected the ${LAYER} layer's check to refuse ${FIXTURE}, but it passed:\n${printed}")
  endif()
  if(NOT printed MATCHES "${EXPECTED}")
    message(FATAL_ERROR "the refusal did not name '${EXPECTED}':\n${printed}")
  endif()
endif()
