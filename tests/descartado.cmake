# SPDX-License-Identifier: MIT
# cmake -DCOMPILADOR=... -DFONTE=... -P descartado.cmake: tests/descartado.cpp must not compile
# with dropped results as errors, and exactly its five pure operations must be why.
execute_process(COMMAND ${COMPILADOR} -std=c++17 -fsyntax-only -Werror=unused-result -I${FONTE}
  ${FONTE}/tests/descartado.cpp RESULT_VARIABLE estado ERROR_VARIABLE erros OUTPUT_VARIABLE erros)
string(REGEX MATCHALL "ignoring return value[^\n]*nodiscard" diagnosticos "${erros}")
list(LENGTH diagnosticos quantos)
if(estado EQUAL 0 OR NOT quantos EQUAL 5)
  message(FATAL_ERROR "expected the five dropped results refused, got status ${estado} and "
    "${quantos} diagnostics:\n${erros}")
endif()
message(STATUS "the five dropped results refused, the mappings' not")
