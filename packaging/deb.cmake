# SPDX-License-Identifier: MIT
# The Debian packages: trocalhas, the programs and their manual page, and libtrocalhas-dev,
# the library's archive, header, CMake package and pkg-config file.
# What they need is checked when they are made, and with TROCALHAS_DEB (the deb preset) at
# configure too.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/datar_pacotes.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trocalhas)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TROCALHAS_MANTENEDOR}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programas desenvolvimento)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The release day, for the packages' files and members (read by datar_pacotes.cmake).
set(CPACK_TROCALHAS_EPOCA ${TROCALHAS_EPOCA})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/tirar_depuracao.cmake
  ${CMAKE_CURRENT_LIST_DIR}/documentos_debian.cmake ${CMAKE_CURRENT_LIST_DIR}/modos_fixos.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/membros_0644.cmake)
set(CPACK_TROCALHAS_DOCUMENTOS ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(CPACK_TROCALHAS_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_PROGRAMAS_PACKAGE_NAME trocalhas)
set(CPACK_DEBIAN_PROGRAMAS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAMAS_DESCRIPTION "encipher and decipher files with a shift of the letters a to z
velarim enciphers a file and revelim deciphers it: each lowercase letter
a to z moves forward or back in the alphabet by an integer key, wrapping
from z to a. Every other byte is copied unchanged: capitals, digits,
punctuation, line ends, and the bytes 0x80 to 0xFF that make up the
characters beyond ASCII, such as accented letters in UTF-8. The output is
as long as the input, and revelim restores a file byte for byte. Both
stream in constant memory, and speak Portuguese.
.
A shift of the letters keeps nothing secret: anyone can try the 25 keys,
and capitals, digits and accented letters stay as they are. The programs
are for play, puzzles and learning, not for protecting data.")

set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_NAME libtrocalhas-dev)
set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DESENVOLVIMENTO_DESCRIPTION "shift cipher over the letters a to z (static library)
trocalhas is the small C++ library behind velarim and revelim: the class
Trocalhas rotates the lowercase letters a to z of a character code by an
integer key and returns every other code unchanged. Such a shift keeps
nothing secret; it is for play, puzzles and learning.
.
This package holds the static library, position-independent so that it
links into shared libraries too, its header, a CMake package
(find_package(trocalhas)) and a pkg-config file.")
# Its architecture's files are all in the multiarch folder, so that the packages of two
# architectures install side by side, for a cross build. CPack writes the field from 3.31 on;
# before, it goes in on a line of its own after the section.
if(CMAKE_VERSION VERSION_LESS 3.31)
  string(APPEND CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_SECTION "\nMulti-Arch: same")
else()
  set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_MULTIARCH same)
endif()

include(CPack)
