# SPDX-License-Identifier: MIT
# cmake -DPYTHON=... -DCOMPILADOR=... -DFONTE=... -DBIBLIOTECA=... -DPASTA=... "-DAVISOS=..."
# "-DBANDEIRAS=..." -P trechos.cmake: every C++ snippet of README, as a reader saves it, builds
# with COMPILADOR and the build's own flags (BANDEIRAS) against the header and the library, its
# warnings (AVISOS, -Wconversion among them) errors.
file(REMOVE_RECURSE ${PASTA})
file(MAKE_DIRECTORY ${PASTA})
execute_process(COMMAND ${PYTHON} ${FONTE}/tests/exemplos.py --trechos ${PASTA} ${FONTE}/README.md
  COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(BANDEIRAS UNIX_COMMAND "${BANDEIRAS}")
file(GLOB trechos ${PASTA}/*.cpp)
foreach(trecho IN LISTS trechos)
  get_filename_component(nome ${trecho} NAME_WE)
  execute_process(COMMAND ${COMPILADOR} -std=c++17 ${BANDEIRAS} ${AVISOS} -Werror -I${FONTE}
    ${trecho} ${BIBLIOTECA} -o ${PASTA}/${nome} RESULT_VARIABLE estado OUTPUT_VARIABLE saida
    ERROR_VARIABLE saida)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "README's ${nome}.cpp does not build without warnings:\n${saida}")
  endif()
  message(STATUS "README's ${nome}.cpp builds without warnings")
endforeach()
