# SPDX-License-Identifier: MIT
# Run by cpack on the staged files of each package, before it packs them, so that the packages
# are the same bytes under any umask: every folder 0755, every program in bin 0755 and every
# other file 0644, whatever the umask let the install make.
set(executavel OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(ficheiro OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(componente IN LISTS CPACK_COMPONENTS_ALL)
  set(raiz "${CPACK_TEMPORARY_DIRECTORY}/${componente}")
  file(GLOB_RECURSE caminhos LIST_DIRECTORIES true "${raiz}/*")
  foreach(caminho IN LISTS caminhos)
    if(IS_SYMLINK "${caminho}")
      continue()
    elseif(IS_DIRECTORY "${caminho}" OR caminho MATCHES "/bin/[^/]+$")
      file(CHMOD "${caminho}" PERMISSIONS ${executavel})
    else()
      file(CHMOD "${caminho}" PERMISSIONS ${ficheiro})
    endif()
  endforeach()
  file(CHMOD "${raiz}" PERMISSIONS ${executavel})
endforeach()
