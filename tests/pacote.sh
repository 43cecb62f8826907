#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages that `cmake --workflow --preset deb` left in build/deb: exactly
# the files expected, the version everywhere, lintian with no error and no warning, and the
# programs, the manual page and consumers of the library working from the unpacked contents
# (dpkg-deb -x into a new folder: this machine's /usr is not touched).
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
  ./usr/lib/$multiarch/cmake/trocalhas/trocalhasTargets-release.cmake \
  ./usr/lib/$multiarch/cmake/trocalhas/trocalhasTargets.cmake \
  ./usr/lib/$multiarch/libtrocalhas.a ./usr/lib/$multiarch/pkgconfig/trocalhas.pc \
  ./usr/share/doc/libtrocalhas-dev/changelog.gz ./usr/share/doc/libtrocalhas-dev/copyright
dpkg-deb -c "$programas" | grep -q ' ./usr/share/man/man1/revelim.1.gz -> velarim.1.gz$'
for deb in "$programas" "$biblioteca"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$versao" ]
done
dpkg-deb -f "$programas" Depends | grep -q 'libc6 (>='

lintian --fail-on error,warning "$programas" "$biblioteca"

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
dpkg-deb -x "$programas" "$pasta"
dpkg-deb -x "$biblioteca" "$pasta"
raiz=$pasta/usr
zcat "$raiz/share/man/man1/velarim.1.gz" | grep -q "^\.TH VELARIM 1 .* \"trocalhas $versao\""
zcat "$raiz/share/doc/trocalhas/changelog.gz" | head -1 | grep -q "^trocalhas ($versao) "
printf 'Ol\303\241, zebra!\n' > "$pasta/carta"
"$raiz/bin/velarim" "$pasta/carta" 3 "$pasta/cifrada"
"$raiz/bin/revelim" "$pasta/cifrada" 3 "$pasta/decifrada"
[ "$(cat "$pasta/cifrada")" = "Oo$(printf '\303\241'), cheud!" ]
cmp "$pasta/carta" "$pasta/decifrada"
for nome in velarim revelim; do
  [ "$(MANPATH="$raiz/share/man" man -w "$nome")" = "$raiz/share/man/man1/velarim.1.gz" ]
done

esperado="Oo$(printf '\303\241'), cheud!"
export PKG_CONFIG_PATH=$raiz/lib/$multiarch/pkgconfig
[ "$(pkg-config --modversion trocalhas)" = "$versao" ]
# shellcheck disable=SC2046
c++ tests/consumidor/consumidor.cpp -o "$pasta/pelo-pkg-config" $(pkg-config --cflags --libs trocalhas)
[ "$("$pasta/pelo-pkg-config")" = "$esperado" ]
gerador=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/deb/CMakeCache.txt)
cmake -S tests/consumidor -B "$pasta/cmake" -G "$gerador" -DCMAKE_PREFIX_PATH="$raiz" >/dev/null
cmake --build "$pasta/cmake" >/dev/null
[ "$("$pasta/cmake/consumidor")" = "$esperado" ]
echo "packages: files, version, lintian, programs, manual page and consumers checked"
