# SPDX-License-Identifier: MIT
# A cross build for another of Debian's architectures, made with Debian's cross compiler and run
# under qemu-user (the tests start the programs through it too), for instance:
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/cruzado.cmake -DTROCALHAS_ARQUITETURA=armhf
# It needs dpkg-dev, which names the architecture's triplet, g++-TRIPLET and qemu-user.
# Read again for every check the configure compiles, which must see the architecture too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TROCALHAS_ARQUITETURA)
execute_process(COMMAND dpkg-architecture -a "${TROCALHAS_ARQUITETURA}" -qDEB_HOST_GNU_TYPE
  OUTPUT_VARIABLE triplo OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE estado)
if(NOT TROCALHAS_ARQUITETURA OR NOT estado EQUAL 0 OR NOT triplo)
  message(FATAL_ERROR "TROCALHAS_ARQUITETURA must name one of dpkg-architecture -L's")
endif()
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triplo})
set(CMAKE_C_COMPILER ${triplo}-gcc)
set(CMAKE_CXX_COMPILER ${triplo}-g++)
# qemu-user names its emulators as qemu names the processors (qemu-i386, qemu-ppc64le), and
# takes the architecture's C library and loader from where Debian's cross packages put them.
string(REGEX REPLACE "^i.86$" i386 processador ${CMAKE_SYSTEM_PROCESSOR})
string(REPLACE powerpc ppc processador ${processador})
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${processador} -L /usr/${triplo})
