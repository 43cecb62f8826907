#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# arquiteturas.sh [ARCHITECTURE...]: the tests of the other architectures that Debian releases
# (all, when none is named), cross-built with cmake/cruzado.cmake and run under qemu-user, side by
# side in one new Debian 13 root, so that this machine's packages and architectures stay as they
# were. Run as root; MINUTOS bounds the run in the root (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/passos.sh

todas=(arm64 armel armhf i386 ppc64el riscv64 s390x)
triplo() { dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null; }

# One architecture, inside the root: everything in /root/construir-ARCH, the log on stdout.
umaArquitetura() {
  local arquitetura=$1 triplo
  triplo=$(triplo "$1")
  local pasta=/root/construir-$arquitetura
  local cruzado=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/cruzado.cmake"
    "-DTROCALHAS_ARQUITETURA=$arquitetura")
  cmake -S /usr/src/googletest -B "$pasta/googletest" "${cruzado[@]}" -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$pasta/gtest"
  cmake --build "$pasta/googletest"
  cmake --install "$pasta/googletest"
  cmake -S . -B "$pasta/trocalhas" "${cruzado[@]}" -DCMAKE_PREFIX_PATH="$pasta/gtest" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DTROCALHAS_EXIGIR=ON
  cmake --build "$pasta/trocalhas"
  "$triplo-readelf" -h "$pasta/trocalhas/velarim" | grep -E '^ *(Class|Data|Machine):'
  ctest --test-dir "$pasta/trocalhas" --output-on-failure --no-tests=error -j 2
}

# Every architecture named (all, when none is), inside the root, side by side, once what
# they need is there: the build's and the cross compilers.
todasNaRaiz() {
  local arquitetura inicio=$SECONDS compiladores=()
  garantirPara cruzado
  [ $# -gt 0 ] || set -- "${todas[@]}"
  for arquitetura in "$@"; do
    [[ " ${todas[*]} " == *" $arquitetura "* ]] ||
      { echo "usage: $0 [ARCHITECTURE...], of: ${todas[*]}" >&2; exit 2; }
    compiladores+=("g++-$(triplo "$arquitetura")")
  done
  garantir "the cross compilers" "${compiladores[@]}"
  for arquitetura in "$@"; do
    aoLado "$arquitetura" bash scripts/arquiteturas.sh --uma "$arquitetura"
  done
  esperarLados
  for arquitetura in "$@"; do
    echo "$arquitetura: $(grep -E '^[0-9]+% tests passed' "$registos/$arquitetura.log")"
  done
  echo "arquiteturas.sh: $* passed in $((SECONDS - inicio)) s"
}

case ${1:-} in
  --uma) umaArquitetura "$2"; exit ;;
  --na-raiz) shift; todasNaRaiz "$@"; exit ;;
esac

# Outside the root, as root: what making it needs, then the root with what its tools need.
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
. scripts/raizes.sh
garantirPara raizes
inicio=$SECONDS
mapfile -t pacotes < <(ferramentas cruzado)
trabalho=$(mktemp -d /var/tmp/arquiteturas.XXXXXX)
trap 'rm -rf --one-file-system "$trabalho"' EXIT
novaRaiz trixie "$trabalho/raiz" "${pacotes[@]}"
echo "== trixie root with ${pacotes[*]}: made in $((SECONDS - inicio)) s"
naRaiz "$trabalho/raiz" "bash scripts/arquiteturas.sh --na-raiz $*"
echo "arquiteturas.sh: root and tests in $((SECONDS - inicio)) s"
