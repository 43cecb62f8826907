# SPDX-License-Identifier: MIT
# Run by cpack on the staged files of each package, before it packs them: Debian's copyright
# and changelog, which only the packages get, in usr/share/doc/PACKAGE (their modes are set with
# all the others' by modos_fixos.cmake, which runs after this).
foreach(componente IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${componente} nome)
  set(pacote ${CPACK_DEBIAN_${nome}_PACKAGE_NAME})
  set(raiz "${CPACK_TEMPORARY_DIRECTORY}/${componente}")
  if(NOT pacote OR NOT IS_DIRECTORY "${raiz}")
    message(FATAL_ERROR "no staged files of the package of ${componente} in ${raiz}")
  endif()
  set(pasta "${raiz}/${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${pacote}")
  file(MAKE_DIRECTORY "${pasta}")
  file(COPY ${CPACK_TROCALHAS_DOCUMENTOS} DESTINATION "${pasta}")
endforeach()
