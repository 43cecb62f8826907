#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build in $1 into a new prefix, checks what it holds, and checks it as an
# installed tree with the generator $2, g++ and clang++.
set -euo pipefail
construcao=$1 gerador=$2
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
prefixo=$pasta/prefixo

cmake --install "$construcao" --prefix "$prefixo" >/dev/null
for f in bin/velarim bin/revelim include/trocalhas.h share/man/man1/velarim.1.gz \
         share/man/man1/revelim.1.gz share/doc/trocalhas/copyright share/doc/trocalhas/changelog.gz \
         share/doc/libtrocalhas-dev/copyright share/doc/libtrocalhas-dev/changelog.gz; do
  [ -e "$prefixo/$f" ] || { echo "not installed: $f"; exit 1; }
done
biblioteca=$(find "$prefixo" -name libtrocalhas.a)
[ -n "$biblioteca" ] || { echo "not installed: libtrocalhas.a"; exit 1; }
for f in cmake/trocalhas/trocalhasConfig.cmake pkgconfig/trocalhas.pc; do
  [ -e "$(dirname "$biblioteca")/$f" ] || { echo "not installed beside the archive: $f"; exit 1; }
done
bash "$(dirname "$0")/instalado.sh" "$prefixo" "$gerador" g++ clang++
