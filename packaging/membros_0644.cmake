# SPDX-License-Identifier: MIT
# Run by cpack on each package it made. cpack gives the three members of a .deb (debian-binary,
# control.tar.gz, data.tar.gz) the modes its umask left them; here each member's mode field in
# the ar header becomes 100644, as dpkg-deb writes it, so that the packages are the same bytes
# under any umask.
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/modo-ar" "100644  ")
foreach(pacote IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${pacote}" tamanho)
  set(posicao 8)  # after "!<arch>\n"
  while(posicao LESS tamanho)
    file(READ "${pacote}" cabecalho OFFSET ${posicao} LIMIT 60)
    string(SUBSTRING "${cabecalho}" 48 10 membro)
    string(STRIP "${membro}" membro)
    if(NOT membro MATCHES "^[0-9]+$" OR NOT cabecalho MATCHES "`\n$")
      message(FATAL_ERROR "${pacote}: no ar member header at byte ${posicao}")
    endif()
    math(EXPR modo "${posicao} + 40")
    execute_process(COMMAND dd "of=${pacote}" bs=1 seek=${modo} count=8 conv=notrunc status=none
      INPUT_FILE "${CPACK_TOPLEVEL_DIRECTORY}/modo-ar" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR posicao "${posicao} + 60 + ${membro} + ${membro} % 2")
  endwhile()
endforeach()
