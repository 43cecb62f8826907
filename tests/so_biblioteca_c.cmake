# SPDX-License-Identifier: MIT
# cmake -DREADELF=TOOL -DPROGRAMA=FILE -P so_biblioteca_c.cmake: fails unless the program
# needs the C library alone, as readelf -d tells its NEEDED entries.
execute_process(COMMAND ${READELF} -d ${PROGRAMA} OUTPUT_VARIABLE dinamica
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entradas "${dinamica}")
set(bibliotecas)
foreach(entrada IN LISTS entradas)
  string(REGEX REPLACE ".*\\[(.+)\\]$" "\\1" biblioteca "${entrada}")
  list(APPEND bibliotecas ${biblioteca})
endforeach()
if(NOT bibliotecas STREQUAL "libc.so.6")
  list(JOIN bibliotecas ", " lista)
  message(FATAL_ERROR "${PROGRAMA} needs ${lista}: the C library alone was expected")
endif()
message(STATUS "${PROGRAMA} needs libc.so.6 alone")
