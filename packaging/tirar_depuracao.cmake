# SPDX-License-Identifier: MIT
# Run by cpack on the staged files of each package, before it packs them; the one place that
# strips them. As Debian's own packages are made (dh_strip): an archive keeps its symbols but
# loses its debugging information, a program keeps neither, and no binary keeps the compiler's
# notes.
file(GLOB_RECURSE ficheiros LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(arquivos ${ficheiros})
list(FILTER arquivos INCLUDE REGEX "\\.a$")
set(programas ${ficheiros})
list(FILTER programas INCLUDE REGEX "/bin/[^/]+$")
if(NOT arquivos AND NOT programas)
  message(FATAL_ERROR "neither an archive nor a program in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
set(notas --remove-section=.comment --remove-section=.note)
foreach(arquivo ${arquivos})
  execute_process(COMMAND ${CPACK_TROCALHAS_STRIP} --strip-debug ${notas}
    --enable-deterministic-archives ${arquivo} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(programa ${programas})
  execute_process(COMMAND ${CPACK_TROCALHAS_STRIP} ${notas} ${programa} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
