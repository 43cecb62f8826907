#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# instalar.sh BUILD GENERATOR VERSION COMPILER...: installs BUILD into a new prefix, checks that
# its pkg-config file names that prefix and that its CMake package is found with BUILD on the
# PATH before it, and checks it as an installed tree with GENERATOR and each COMPILER.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 BUILD GENERATOR VERSION COMPILER..." >&2; exit 2; }
construcao=$1 gerador=$2 versao=$3
shift 3
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
prefixo=$pasta/prefixo

cmake --install "$construcao" --prefix "$prefixo" >/dev/null
pc=$(find "$prefixo" -name trocalhas.pc)
grep -qx "prefix=$prefixo" "$pc" || { echo "$pc does not name its prefix $prefixo:"; cat "$pc"; exit 1; }
# find_package takes every PATH entry for a prefix: the build folder there first, as README's
# export PATH puts it, must not pass for the package, found after it in the install.
PATH="$construcao:$prefixo/bin:$PATH" cmake -S "$(dirname "$0")/consumidor" -B "$pasta/caminho" \
  -G "$gerador" -DCMAKE_CXX_COMPILER="$1" >/dev/null
bash "$(dirname "$0")/verificar.sh" "$prefixo" "$gerador" "$versao" "$@"
