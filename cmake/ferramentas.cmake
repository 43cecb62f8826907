# SPDX-License-Identifier: MIT
# The tools that making the packages and some tests need beyond the compiler, each given as
# TOOL=PACKAGE (the Debian package that brings it). Each tool found is in TROCALHAS_<TOOL>.

# trocalhas_ferramentas(MISSING TOOL=PACKAGE...): MISSING gets the packages of the tools that
# are not here, each once.
function(trocalhas_ferramentas faltam)
  set(pacotes)
  foreach(par IN LISTS ARGN)
    string(REPLACE "=" ";" par "${par}")
    list(GET par 0 ferramenta)
    list(GET par 1 pacote)
    find_program(TROCALHAS_${ferramenta} NAMES ${ferramenta})
    if(NOT TROCALHAS_${ferramenta})
      list(APPEND pacotes ${pacote})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES pacotes)
  set(${faltam} ${pacotes} PARENT_SCOPE)
endfunction()

# trocalhas_deixar(TEST PACKAGE...): TEST is left out for want of those packages, and
# trocalhas_nomearDeixados names it.
function(trocalhas_deixar teste)
  list(JOIN ARGN " " lista)
  set_property(GLOBAL APPEND PROPERTY trocalhas_deixados "${teste} (${lista})")
  set_property(GLOBAL APPEND PROPERTY trocalhas_pacotes ${ARGN})
endfunction()

# trocalhas_precisa(VARIABLE TEST TOOL=PACKAGE...): VARIABLE tells whether every tool of TEST is
# here; when one is not, the test is left out.
function(trocalhas_precisa variavel teste)
  trocalhas_ferramentas(faltam ${ARGN})
  if(faltam)
    trocalhas_deixar(${teste} ${faltam})
    set(${variavel} FALSE PARENT_SCOPE)
  else()
    set(${variavel} TRUE PARENT_SCOPE)
  endif()
endfunction()

# At the end of the configure: every test left out, at once, with the line that brings what
# they need. With TROCALHAS_TUDO, as the test command asks, none may be left out.
function(trocalhas_nomearDeixados)
  get_property(deixados GLOBAL PROPERTY trocalhas_deixados)
  if(NOT deixados)
    return()
  endif()
  get_property(pacotes GLOBAL PROPERTY trocalhas_pacotes)
  list(REMOVE_DUPLICATES pacotes)
  list(JOIN deixados "\n  " deixados)
  list(JOIN pacotes " " pacotes)
  set(texto "Tests left out, for want of the Debian packages named:\n  ${deixados}\n"
            "To run them too: apt-get install --no-install-recommends ${pacotes}")
  if(CMAKE_CROSSCOMPILING)
    string(APPEND texto "\n(a library among them built for ${CMAKE_SYSTEM_PROCESSOR}, as "
                        "scripts/arquiteturas.sh builds GoogleTest, and given with "
                        "CMAKE_PREFIX_PATH)")
  endif()
  if(TROCALHAS_TUDO)
    message(FATAL_ERROR ${texto})
  endif()
  message(WARNING ${texto})
endfunction()
