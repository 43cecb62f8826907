# SPDX-License-Identifier: MIT
# trocalhas_precisa(PROGRAM...): each program of a check that was asked for, in
# TROCALHAS_<PROGRAM>; one that is missing stops the configure, named with the Debian package
# that brings it, as scripts/ferramentas.txt tells.
function(trocalhas_precisa)
  foreach(programa IN LISTS ARGN)
    find_program(TROCALHAS_${programa} NAMES ${programa})
    if(NOT TROCALHAS_${programa})
      trocalhas_falta(${programa})
    endif()
  endforeach()
endfunction()

# trocalhas_falta(NAME): stops the configure for want of NAME, a program or a CMake package.
function(trocalhas_falta nome)
  file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/ferramentas.txt linhas REGEX "^[^#]")
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE "[ \t]+" ";" campos "${linha}")
    list(POP_FRONT campos pacote)
    if(nome IN_LIST campos)
      message(FATAL_ERROR "${nome} is missing: apt-get install --no-install-recommends ${pacote}")
    endif()
  endforeach()
  message(FATAL_ERROR "${nome} is missing")
endfunction()
