# SPDX-License-Identifier: MIT
# What `cmake --install` puts where: the library's archive, header, CMake package and
# pkg-config file (component desenvolvimento), the programs and their manual page if they are
# built (component programas), and the licence (component licenca, which the Debian packages
# leave out: their copyright file holds it).

# Folders the install makes get 0755, as far as the umask of whoever installs lets them (files
# get their modes from install() itself).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual page, one for both programs (revelim's name a link to it), in English and in
# Portuguese, takes this version and day, and goes in compressed, as Debian wants. man shows
# the reader's language, and English where there is none.
if(TROCALHAS_PROGRAMAS)
  install(TARGETS velarim revelim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programas)
  set(comprimidos)
  foreach(seccao man1 pt/man1)
    set(pasta ${CMAKE_CURRENT_BINARY_DIR}/${seccao})
    string(REPLACE man1 "" lingua ${seccao})
    configure_file(man/${lingua}velarim.1.in ${pasta}/velarim.1 @ONLY)
    add_custom_command(OUTPUT ${pasta}/velarim.1.gz
      COMMAND gzip -9nkf velarim.1
      WORKING_DIRECTORY ${pasta}
      DEPENDS ${pasta}/velarim.1
      COMMENT "Compressing ${seccao}/velarim.1")
    file(CREATE_LINK velarim.1.gz ${pasta}/revelim.1.gz SYMBOLIC)
    install(FILES ${pasta}/velarim.1.gz ${pasta}/revelim.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${seccao} COMPONENT programas)
    list(APPEND comprimidos ${pasta}/velarim.1.gz)
  endforeach()
  add_custom_target(trocalhas_manual ALL DEPENDS ${comprimidos})
endif()

include(CMakePackageConfigHelpers)
install(TARGETS trocalhas EXPORT trocalhasAlvos
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT desenvolvimento)
install(FILES trocalhas.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT desenvolvimento)
set(pacote ${CMAKE_INSTALL_LIBDIR}/cmake/trocalhas)
install(EXPORT trocalhasAlvos NAMESPACE trocalhas:: FILE trocalhasTargets.cmake
  DESTINATION ${pacote} COMPONENT desenvolvimento)
# The package's files for the install wait in a folder that find_package does not search, so
# that a build folder on the PATH (README's build/programas) is never taken for an installed
# package.
set(paraInstalar ${CMAKE_CURRENT_BINARY_DIR}/para-instalar)
configure_package_config_file(cmake/trocalhasConfig.cmake.in
  ${paraInstalar}/trocalhasConfig.cmake INSTALL_DESTINATION ${pacote})
write_basic_package_version_file(${paraInstalar}/trocalhasConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${paraInstalar}/trocalhasConfig.cmake ${paraInstalar}/trocalhasConfigVersion.cmake
  DESTINATION ${pacote} COMPONENT desenvolvimento)
# The pkg-config file names the prefix it is installed under, worked out when it is installed
# (cmake --install --prefix, or /usr in the packages), so that pkg-config can tell a system
# folder and leave it out: for the packages, -ltrocalhas alone.
set(TROCALHAS_PREFIXO @TROCALHAS_PREFIXO@)  # left for the install to fill
configure_file(cmake/trocalhas.pc.in trocalhas.pc.modelo @ONLY)
configure_file(cmake/instalar_pc.cmake.in instalar_pc.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/instalar_pc.cmake COMPONENT desenvolvimento)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licenca)

