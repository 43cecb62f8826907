# SPDX-License-Identifier: MIT
# What `cmake --install` puts where: the library's archive, header, CMake package and
# pkg-config file (component desenvolvimento), the programs and their manual page if they are
# built (component programas), and the licence (component licenca); and, built on its own, the
# Debian packages of the first two, which alone get Debian's copyright and changelog.

# Folders the install makes get 0755, as far as the umask of whoever installs lets them (files
# get their modes from install() itself); the packages set every mode themselves
# (packaging/modos_fixos.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What the build takes from the release day, as date(1) works it out: the changelog's date, in
# the form Debian wants (RFC 5322, date -R), and the time of every file in the packages, as
# seconds since 1970 (SOURCE_DATE_EPOCH), so that the same commit always gives the same bytes.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${TROCALHAS_DATA}
  OUTPUT_VARIABLE TROCALHAS_DATA_CHANGELOG OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u +%s -d ${TROCALHAS_DATA}
  OUTPUT_VARIABLE TROCALHAS_EPOCA OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(TROCALHAS_MANTENEDOR "trocalhas maintainers <maintainers@users.noreply.c-seed-c70645a1.example>")

# The manual page (one for both programs, revelim's name a link to it) and the changelog
# take this version and day, and go in compressed, as Debian wants.
set(modelos packaging/changelog.in)
if(TROCALHAS_PROGRAMAS)
  list(APPEND modelos man/velarim.1.in)
endif()
foreach(modelo ${modelos})
  get_filename_component(nome ${modelo} NAME_WLE)
  configure_file(${modelo} ${nome} @ONLY)
  add_custom_command(OUTPUT ${nome}.gz
    COMMAND gzip -9nkf ${nome}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${nome}
    COMMENT "Compressing ${nome}")
  list(APPEND comprimidos ${nome}.gz)
endforeach()
add_custom_target(trocalhas_comprimidos ALL DEPENDS ${comprimidos})

include(CMakePackageConfigHelpers)
if(TROCALHAS_PROGRAMAS)
  file(CREATE_LINK velarim.1.gz ${CMAKE_CURRENT_BINARY_DIR}/revelim.1.gz SYMBOLIC)
  install(TARGETS velarim revelim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programas)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velarim.1.gz ${CMAKE_CURRENT_BINARY_DIR}/revelim.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programas)
endif()
install(TARGETS trocalhas EXPORT trocalhasAlvos
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT desenvolvimento)
install(FILES trocalhas.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT desenvolvimento)
set(pacote ${CMAKE_INSTALL_LIBDIR}/cmake/trocalhas)
install(EXPORT trocalhasAlvos NAMESPACE trocalhas:: FILE trocalhasTargets.cmake
  DESTINATION ${pacote} COMPONENT desenvolvimento)
configure_package_config_file(cmake/trocalhasConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/trocalhasConfig.cmake INSTALL_DESTINATION ${pacote})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/trocalhasConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/trocalhasConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/trocalhasConfigVersion.cmake
  DESTINATION ${pacote} COMPONENT desenvolvimento)
# The pkg-config file names the prefix it is installed under, worked out when it is installed
# (cmake --install --prefix, or /usr in the packages), so that pkg-config can tell a system
# folder and leave it out: for the packages, -ltrocalhas alone.
set(TROCALHAS_PREFIXO @TROCALHAS_PREFIXO@)  # left for the install to fill
configure_file(cmake/trocalhas.pc.in trocalhas.pc.modelo @ONLY)
configure_file(cmake/instalar_pc.cmake.in instalar_pc.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/instalar_pc.cmake COMPONENT desenvolvimento)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licenca)

if(PROJECT_IS_TOP_LEVEL AND TROCALHAS_PROGRAMAS)
  include(packaging/deb.cmake)
endif()
