#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# arquiteturas.sh [ARCHITECTURE...]: the tests of the other architectures of
# cmake/cruzado.cmake (all, when none is named), cross-built and run under qemu-user, side by
# side in one new Debian 13 root, so that this machine's packages and architectures stay as they
# were. Run as root; MINUTOS bounds the run in the root (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/passos.sh

# The architectures and their triplets, as the toolchain file knows them: in the root, once
# cmake is there.
declare -A triplos=()
todas=()
lerArquiteturas() {
  local arquitetura triplo
  while read -r arquitetura triplo; do
    triplos[$arquitetura]=$triplo
    todas+=("$arquitetura")
  done < <(cmake -P cmake/cruzado.cmake | sed -n 's/^-- //p')
  [ ${#todas[@]} -gt 0 ] || { echo "cmake/cruzado.cmake names no architecture" >&2; exit 1; }
}

# One architecture, inside the root: everything in /root/construir-ARCH, the log on stdout.
umaArquitetura() {
  local arquitetura=$1 triplo=${triplos[$1]}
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
  lerArquiteturas
  [ $# -gt 0 ] || set -- "${todas[@]}"
  for arquitetura in "$@"; do
    [ -n "${triplos[$arquitetura]:-}" ] ||
      { echo "usage: $0 [ARCHITECTURE...], of: ${todas[*]}" >&2; exit 2; }
    compiladores+=("g++-${triplos[$arquitetura]}")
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
  --uma) lerArquiteturas; umaArquitetura "$2"; exit ;;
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
