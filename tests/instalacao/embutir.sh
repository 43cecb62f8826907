#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds tests/instalacao/embutido, a project that embeds the source in $1 with
# add_subdirectory, with the generator $2 and the compiler $3, and installs it: its own program
# alone goes in. What a program built on the library prints is README's CMake example's to show.
set -euo pipefail
fonte=$1 gerador=$2 compilador=$3
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
cmake -S "$fonte/tests/instalacao/embutido" -B "$pasta/construcao" -G "$gerador" \
  -DCMAKE_CXX_COMPILER="$compilador" -DTROCALHAS_FONTE="$fonte" >/dev/null
cmake --build "$pasta/construcao"
cmake --install "$pasta/construcao" --prefix "$pasta/prefixo" >/dev/null
instalados=$(cd "$pasta/prefixo" && find . ! -type d | sort)
[ "$instalados" = ./bin/consumidor ] ||
  { echo "the parent's install holds more than its own program:"; echo "$instalados"; exit 1; }
echo "embedded, built and installed: the library's target alone came along"
