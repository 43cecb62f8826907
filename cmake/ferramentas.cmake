# SPDX-License-Identifier: MIT
# The tools that some tests need beyond the compiler: each found is in TROCALHAS_<TOOL>. A test
# whose tool is missing is left out, and the configure names it with the packages that bring
# what is missing: the package that scripts/ferramentas.txt names for it, or else those of
# debian/control's Build-Depends that are not installed.

# trocalhas_deixar(TEST NAME...): TEST is left out for want of the programs or CMake packages
# named, and trocalhas_nomearDeixados names it.
function(trocalhas_deixar teste)
  list(JOIN ARGN ", " lista)
  set_property(GLOBAL APPEND PROPERTY trocalhas_deixados "${teste} (${lista})")
  set_property(GLOBAL APPEND PROPERTY trocalhas_faltam ${ARGN})
endfunction()

# trocalhas_precisa(VARIABLE TEST PROGRAM...): VARIABLE tells whether every program of TEST is
# here; when one is not, the test is left out.
function(trocalhas_precisa variavel teste)
  set(faltam)
  foreach(ferramenta IN LISTS ARGN)
    find_program(TROCALHAS_${ferramenta} NAMES ${ferramenta})
    if(NOT TROCALHAS_${ferramenta})
      list(APPEND faltam ${ferramenta})
    endif()
  endforeach()
  if(faltam)
    trocalhas_deixar(${teste} ${faltam})
    set(${variavel} FALSE PARENT_SCOPE)
  else()
    set(${variavel} TRUE PARENT_SCOPE)
  endif()
endfunction()

# trocalhas_pacotes(PACKAGES OTHERS NAME...): PACKAGES gets the Debian packages that bring the
# names: those that scripts/ferramentas.txt gives, and those of debian/control's Build-Depends
# that dpkg finds missing (all of them, without dpkg). OTHERS gets the names that come from
# neither list, though Build-Depends is all here: a debian/control of other Build-Depends, or
# a configure told not to look.
function(trocalhas_pacotes variavel outros)
  file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/ferramentas.txt linhas REGEX "^[^#]")
  set(pacotes)
  set(resto)
  foreach(nome IN LISTS ARGN)
    set(achado FALSE)
    foreach(linha IN LISTS linhas)
      string(REGEX REPLACE "[ \t]+" ";" campos "${linha}")
      list(POP_FRONT campos pacote quem)
      if(nome IN_LIST campos)
        list(APPEND pacotes ${pacote})
        set(achado TRUE)
      endif()
    endforeach()
    if(NOT achado)
      list(APPEND resto ${nome})
    endif()
  endforeach()
  set(faltam)
  if(resto)
    set(controlo ${PROJECT_SOURCE_DIR}/debian/control)
    find_program(TROCALHAS_dpkg-checkbuilddeps NAMES dpkg-checkbuilddeps)
    if(TROCALHAS_dpkg-checkbuilddeps)
      execute_process(COMMAND ${TROCALHAS_dpkg-checkbuilddeps} ${controlo}
        OUTPUT_VARIABLE faltam ERROR_VARIABLE faltam)
      if(faltam MATCHES "Unmet build dependencies: *([^\n]*)")
        set(faltam "${CMAKE_MATCH_1}")
      else()
        set(faltam "")
      endif()
    else()
      execute_process(COMMAND bash -c ". '${PROJECT_SOURCE_DIR}/scripts/pacotes.sh' && construcao"
        OUTPUT_VARIABLE faltam)
    endif()
    string(REGEX REPLACE "\\([^)]*\\)|<[^>]*>|\\[[^]]*\\]|,|\n" " " faltam "${faltam}")
    string(REGEX MATCHALL "[a-z0-9][a-z0-9.+-]+" faltam "${faltam}")
  endif()
  if(faltam)
    list(APPEND pacotes ${faltam})
    set(resto)
  endif()
  list(REMOVE_DUPLICATES pacotes)
  set(${variavel} ${pacotes} PARENT_SCOPE)
  set(${outros} ${resto} PARENT_SCOPE)
endfunction()

# At the end of the configure: every test left out, at once, with the one line that brings
# what they need. With TROCALHAS_TUDO, as the test command asks, none may be left out.
function(trocalhas_nomearDeixados)
  get_property(deixados GLOBAL PROPERTY trocalhas_deixados)
  if(NOT deixados)
    return()
  endif()
  get_property(faltam GLOBAL PROPERTY trocalhas_faltam)
  trocalhas_pacotes(pacotes outros ${faltam})
  list(JOIN deixados "\n  " deixados)
  set(texto "Tests left out, for want of what is named:\n  ${deixados}")
  if(pacotes)
    list(JOIN pacotes " " pacotes)
    string(APPEND texto "\nTo run them too:\n  apt-get install --no-install-recommends ${pacotes}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    string(APPEND texto "\nA library among them must be built for ${CMAKE_SYSTEM_PROCESSOR}, as "
                        "scripts/arquiteturas.sh builds GoogleTest, and given with "
                        "CMAKE_PREFIX_PATH.")
  elseif(outros)
    list(REMOVE_DUPLICATES outros)
    list(JOIN outros ", " outros)
    string(APPEND texto "\ndebian/control's Build-Depends are all installed here, and bring "
                        "no ${outros}: install what does.")
  endif()
  if(TROCALHAS_TUDO)
    message(FATAL_ERROR ${texto})
  endif()
  message(NOTICE ${texto})
endfunction()
