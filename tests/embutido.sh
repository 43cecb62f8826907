#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds tests/embutido, a project that embeds the source in $1 with add_subdirectory, with
# the generator $2 and the compiler $3, and runs what it made.
set -euo pipefail
fonte=$1 gerador=$2 compilador=$3
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
cmake -S "$fonte/tests/embutido" -B "$pasta" -G "$gerador" -DCMAKE_CXX_COMPILER="$compilador" \
  -DTROCALHAS_FONTE="$fonte" >/dev/null
cmake --build "$pasta" >/dev/null
printf 'Ol\303\241, zebra!\n' > "$pasta/carta"
"$pasta/consumidor" "$pasta/carta" 3 "$pasta/cifrada"
[ "$(cat "$pasta/cifrada")" = "Oo$(printf '\303\241'), cheud!" ]
echo "embedded, built and run"
