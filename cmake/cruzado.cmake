# SPDX-License-Identifier: MIT
# A cross build for another architecture that Debian releases, made with Debian's cross compiler
# and run under qemu-user (the tests start the programs through it too), for instance:
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/cruzado.cmake -DTROCALHAS_ARQUITETURA=armhf
# It needs Debian's g++-TRIPLET (the triplet below) and qemu-user, whose emulators are named
# after qemu's own names for the processors (qemu-aarch64 and so on) on Debian 12 and 13 alike.
set(triplos arm64=aarch64-linux-gnu=aarch64 armel=arm-linux-gnueabi=arm
  armhf=arm-linux-gnueabihf=arm i386=i686-linux-gnu=i386 ppc64el=powerpc64le-linux-gnu=ppc64le
  riscv64=riscv64-linux-gnu=riscv64 s390x=s390x-linux-gnu=s390x)
# Run as a script (cmake -P cmake/cruzado.cmake), it lists them: each architecture and its
# triplet on a line of its own, after "-- ".
if(CMAKE_SCRIPT_MODE_FILE)
  foreach(par IN LISTS triplos)
    string(REGEX REPLACE "^([^=]*)=([^=]*)=.*" "\\1 \\2" par ${par})
    message(STATUS ${par})
  endforeach()
  return()
endif()
# Read again for every check the configure compiles, which must see the architecture too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TROCALHAS_ARQUITETURA)
if(NOT "${TROCALHAS_ARQUITETURA}" MATCHES "^[a-z0-9]+$" OR
   NOT "${triplos}" MATCHES "(^|;)${TROCALHAS_ARQUITETURA}=([^=;]+)=([^;]+)")
  string(REGEX REPLACE "=[^;]*" "" nomes "${triplos}")
  list(JOIN nomes ", " nomes)
  message(FATAL_ERROR "TROCALHAS_ARQUITETURA must name one of: ${nomes}")
endif()
set(triplo ${CMAKE_MATCH_2})
set(processador ${CMAKE_MATCH_3})
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triplo})
set(CMAKE_C_COMPILER ${triplo}-gcc)
set(CMAKE_CXX_COMPILER ${triplo}-g++)
# qemu-user takes the architecture's C library and loader from where Debian's cross packages
# put them.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${processador} -L /usr/${triplo})
