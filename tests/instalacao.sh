#!/usr/bin/env bash
# Installs the build in $1 into a new prefix, builds a consumer against it with
# find_package(trocalhas), runs it, and runs the installed programs once.
set -euo pipefail
construcao=$1
fonte=$(cd "$(dirname "$0")" && pwd)
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
prefixo=$pasta/prefixo

cmake --install "$construcao" --prefix "$prefixo" >/dev/null
for f in bin/velarim bin/revelim include/trocalhas.h share/man/man1/velarim.1 \
         share/man/man1/revelim.1 lib/cmake/trocalhas/trocalhasConfig.cmake; do
  [ -e "$prefixo/$f" ] || { echo "not installed: $f"; exit 1; }
done
ls "$prefixo"/lib*/libtrocalhas.a >/dev/null

# Built without LTO, by g++ and by clang++, which cannot read g++'s LTO bytecode at all.
for compilador in g++ clang++; do
  cmake -S "$fonte/consumidor" -B "$pasta/$compilador" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=$compilador -DCMAKE_PREFIX_PATH="$prefixo" >/dev/null
  cmake --build "$pasta/$compilador" >/dev/null
  [ "$("$pasta/$compilador/consumidor")" = "Oo$(printf '\303\241'), cheud!" ]
done

printf 'abc xyz\n' > "$pasta/carta"
"$prefixo/bin/velarim" "$pasta/carta" 1 "$pasta/cifrada"
"$prefixo/bin/revelim" "$pasta/cifrada" 1 "$pasta/decifrada"
[ "$(cat "$pasta/cifrada")" = "bcd yza" ]
cmp "$pasta/carta" "$pasta/decifrada"
echo "installed, consumed and run"
