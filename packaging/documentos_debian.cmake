# SPDX-License-Identifier: MIT
# Run by cpack on the staged files of each package, before it packs them: Debian's copyright
# and changelog, which only the packages get, in usr/share/doc/PACKAGE, with the same modes
# whatever the umask.
set(pastas OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
foreach(componente IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${componente} nome)
  set(pacote ${CPACK_DEBIAN_${nome}_PACKAGE_NAME})
  set(raiz "${CPACK_TEMPORARY_DIRECTORY}/${componente}")
  if(NOT pacote OR NOT IS_DIRECTORY "${raiz}")
    message(FATAL_ERROR "no staged files of the package of ${componente} in ${raiz}")
  endif()
  set(pasta "${raiz}")
  foreach(parte IN ITEMS ${CPACK_PACKAGING_INSTALL_PREFIX} share doc ${pacote})
    string(APPEND pasta "/${parte}")
    string(REGEX REPLACE "//+" "/" pasta "${pasta}")
    file(MAKE_DIRECTORY "${pasta}")
    file(CHMOD "${pasta}" DIRECTORY_PERMISSIONS ${pastas})
  endforeach()
  file(COPY ${CPACK_TROCALHAS_DOCUMENTOS} DESTINATION "${pasta}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
