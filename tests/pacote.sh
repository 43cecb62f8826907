#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages that `cmake --workflow --preset deb` left in build/deb: exactly
# the files expected, the version everywhere, lintian with no error and no warning, and their
# unpacked contents as an installed tree (dpkg-deb -x into a new folder: this machine's /usr
# is not touched).
set -euo pipefail
cd "$(dirname "$0")/.."
versao=$(sed -n 's/^project(trocalhas VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arquitetura=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
programas=build/deb/trocalhas_${versao}_${arquitetura}.deb
biblioteca=build/deb/libtrocalhas-dev_${versao}_${arquitetura}.deb
[ "$(ls build/deb/*.deb)" = "$(printf '%s\n' "$biblioteca" "$programas")" ] ||
  { echo "build/deb should hold $programas and $biblioteca alone:"; ls build/deb/*.deb; exit 1; }

conteudo() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sort; }
esperar() {
  local deb=$1; shift
  if [ "$(conteudo "$deb")" != "$(printf '%s\n' "$@" | sort)" ]; then
    echo "$deb holds other files than expected:"
    diff <(printf '%s\n' "$@" | sort) <(conteudo "$deb") || true
    exit 1
  fi
}
esperar "$programas" ./usr/bin/revelim ./usr/bin/velarim \
  ./usr/share/doc/trocalhas/changelog.gz ./usr/share/doc/trocalhas/copyright \
  ./usr/share/man/man1/revelim.1.gz ./usr/share/man/man1/velarim.1.gz
esperar "$biblioteca" ./usr/include/trocalhas.h \
  ./usr/lib/$multiarch/cmake/trocalhas/trocalhasConfig.cmake \
  ./usr/lib/$multiarch/cmake/trocalhas/trocalhasConfigVersion.cmake \
  ./usr/lib/$multiarch/cmake/trocalhas/trocalhasTargets-none.cmake \
  ./usr/lib/$multiarch/cmake/trocalhas/trocalhasTargets.cmake \
  ./usr/lib/$multiarch/libtrocalhas.a ./usr/lib/$multiarch/pkgconfig/trocalhas.pc \
  ./usr/share/doc/libtrocalhas-dev/changelog.gz ./usr/share/doc/libtrocalhas-dev/copyright
dpkg-deb -c "$programas" | grep -q ' ./usr/share/man/man1/revelim.1.gz -> velarim.1.gz$'
for deb in "$programas" "$biblioteca"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$versao" ]
done
# The programs need the C library alone.
depende=$(dpkg-deb -f "$programas" Depends)
[[ $depende =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] ||
  { echo "$programas depends on $depende, where libc6 alone was expected"; exit 1; }
# Its files of an architecture are in the multiarch folder: the packages of two install together.
[ "$(dpkg-deb -f "$biblioteca" Multi-Arch)" = same ]

lintian --fail-on error,warning "$programas" "$biblioteca"

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
dpkg-deb -x "$programas" "$pasta"
dpkg-deb -x "$biblioteca" "$pasta"
zcat "$pasta/usr/share/doc/trocalhas/changelog.gz" | head -1 | grep -q "^trocalhas ($versao) "
gerador=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/deb/CMakeCache.txt)
bash tests/instalado.sh "$pasta/usr" "$gerador" c++
echo "packages: files, version and lintian checked"
