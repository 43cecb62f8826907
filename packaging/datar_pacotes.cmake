# SPDX-License-Identifier: MIT
# Read by cpack before it makes the packages. Every file and member in them carries the
# release day, not the moment of the build. Their dependencies are computed from the
# binaries by dpkg-shlibdeps, which CPack runs on the files that file(1) calls ELF.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TROCALHAS_EPOCA})
find_program(TROCALHAS_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TROCALHAS_FILE file)
if(NOT TROCALHAS_DPKG_SHLIBDEPS OR NOT TROCALHAS_FILE)
  message(FATAL_ERROR "the Debian packages need dpkg-shlibdeps and file: "
                      "apt-get install --no-install-recommends dpkg-dev file")
endif()
