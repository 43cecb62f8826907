#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build in $1 into a new prefix, builds consumers against it (with
# find_package(trocalhas) through the generator $2, and with pkg-config on a plain compiler
# line), runs them, runs the installed programs once, and asks man for both names.
set -euo pipefail
construcao=$1 gerador=$2
fonte=$(cd "$(dirname "$0")" && pwd)
for ferramenta in g++ clang++ pkg-config man; do
  command -v "$ferramenta" >/dev/null || { echo "this test needs $ferramenta"; exit 1; }
done
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
prefixo=$pasta/prefixo

cmake --install "$construcao" --prefix "$prefixo" >/dev/null
for f in bin/velarim bin/revelim include/trocalhas.h share/man/man1/velarim.1.gz \
         share/man/man1/revelim.1.gz share/doc/trocalhas/copyright share/doc/trocalhas/changelog.gz \
         share/doc/libtrocalhas-dev/copyright; do
  [ -e "$prefixo/$f" ] || { echo "not installed: $f"; exit 1; }
done
biblioteca=$(find "$prefixo" -name libtrocalhas.a)
[ -n "$biblioteca" ] || { echo "not installed: libtrocalhas.a"; exit 1; }
pasta_lib=$(dirname "$biblioteca")
for f in cmake/trocalhas/trocalhasConfig.cmake pkgconfig/trocalhas.pc; do
  [ -e "$pasta_lib/$f" ] || { echo "not installed: $pasta_lib/$f"; exit 1; }
done
esperado="Oo$(printf '\303\241'), cheud!"

# Built without LTO, by g++ and by clang++.
for compilador in g++ clang++; do
  cmake -S "$fonte/consumidor" -B "$pasta/$compilador" -G "$gerador" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=$compilador -DCMAKE_PREFIX_PATH="$prefixo" >/dev/null
  cmake --build "$pasta/$compilador" >/dev/null
  [ "$("$pasta/$compilador/consumidor")" = "$esperado" ]
  # shellcheck disable=SC2046
  $compilador -std=c++17 "$fonte/consumidor/consumidor.cpp" -o "$pasta/pc-$compilador" \
    $(PKG_CONFIG_PATH="$pasta_lib/pkgconfig" pkg-config --cflags --libs trocalhas)
  [ "$("$pasta/pc-$compilador")" = "$esperado" ]
done
[ "$(PKG_CONFIG_PATH="$pasta_lib/pkgconfig" pkg-config --modversion trocalhas)" = \
  "$(sed -n 's/^project(trocalhas VERSION \([0-9.]*\).*/\1/p' "$fonte/../CMakeLists.txt")" ]

printf 'abc xyz\n' > "$pasta/carta"
"$prefixo/bin/velarim" "$pasta/carta" 1 "$pasta/cifrada"
"$prefixo/bin/revelim" "$pasta/cifrada" 1 "$pasta/decifrada"
[ "$(cat "$pasta/cifrada")" = "bcd yza" ]
cmp "$pasta/carta" "$pasta/decifrada"
# One page for both names; revelim's is a link to it.
for nome in velarim revelim; do
  [ "$(MANPATH="$prefixo/share/man" man -w "$nome")" = "$prefixo/share/man/man1/velarim.1.gz" ]
  pagina=$(MANPATH="$prefixo/share/man" man "$nome" 2>/dev/null)
  [[ $pagina == *"revelim nome_ficheiro_entrada chave nome_ficheiro_saida"* ]]
done
echo "installed, consumed and run"
