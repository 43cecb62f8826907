# SPDX-License-Identifier: MIT
# trocalhas_precisa(PROGRAM...): each program of a check that was asked for, in
# TROCALHAS_<PROGRAM>; one that is missing stops the configure, named with the Debian package
# that brings it, as scripts/ferramentas.txt tells.
function(trocalhas_precisa)
  file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/ferramentas.txt linhas REGEX "^[^#]")
  foreach(programa IN LISTS ARGN)
    find_program(TROCALHAS_${programa} NAMES ${programa})
    if(TROCALHAS_${programa})
      continue()
    endif()
    foreach(linha IN LISTS linhas)
      string(REGEX REPLACE "[ \t]+" ";" campos "${linha}")
      list(POP_FRONT campos pacote)
      if(programa IN_LIST campos)
        message(FATAL_ERROR
          "${programa} is missing: apt-get install --no-install-recommends ${pacote}")
      endif()
    endforeach()
    message(FATAL_ERROR "${programa} is missing")
  endforeach()
endfunction()
