#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks an installed tree at $1 (a prefix, or the usr/ of unpacked packages): the programs
# undo each other, man finds one page for both names, the examples of README and of the
# manual page print what they show, a consumer of the library builds and
# enciphers as velarim does, and a shared object built on it loads and enciphers, with each
# compiler named after the generator $2, through find_package(trocalhas) without LTO and
# through pkg-config on a plain compiler line.
set -euo pipefail
raiz=$1 gerador=$2
shift 2
fonte=$(cd "$(dirname "$0")" && pwd)
for ferramenta in pkg-config man python3 "$@"; do
  command -v "$ferramenta" >/dev/null || { echo "this test needs $ferramenta"; exit 1; }
done
[ $# -gt 0 ] || { echo "no compiler to build the consumer with"; exit 1; }
versao=$(sed -n 's/^project(trocalhas VERSION \([0-9.]*\).*/\1/p' "$fonte/../CMakeLists.txt")
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
esperado="Oo$(printf '\303\241'), cheud!"
# Loads the shared object $1 and enciphers x with key 3 through it.
carregar() {
  python3 -c 'import ctypes, sys
print(chr(ctypes.CDLL(sys.argv[1]).cifrarLetra(ord("x"), 3)))' "$1"
}

printf 'Ol\303\241, zebra!\n' > "$pasta/carta"
"$raiz/bin/velarim" "$pasta/carta" 3 "$pasta/cifrada"
"$raiz/bin/revelim" "$pasta/cifrada" 3 "$pasta/decifrada"
[ "$(cat "$pasta/cifrada")" = "$esperado" ]
cmp "$pasta/carta" "$pasta/decifrada"

# One page for both names; revelim's is a link to it.
for nome in velarim revelim; do
  [ "$(MANPATH="$raiz/share/man" man -w "$nome")" = "$raiz/share/man/man1/velarim.1.gz" ]
  pagina=$(MANPATH="$raiz/share/man" man "$nome" 2>/dev/null)
  [[ $pagina == *"revelim nome_ficheiro_entrada chave nome_ficheiro_saida"* ]]
  [[ $pagina == *"trocalhas $versao"* ]]
done

pc=$(find "$raiz" -name trocalhas.pc)
[ -n "$pc" ] || { echo "no trocalhas.pc under $raiz"; exit 1; }
export PKG_CONFIG_PATH=${pc%/trocalhas.pc}
[ "$(pkg-config --modversion trocalhas)" = "$versao" ]
# The examples of README and of the manual page, with these programs and this library.
PATH="$raiz/bin:$PATH" python3 "$fonte/exemplos.py" "$fonte/../README.md" \
  "$raiz/share/man/man1/velarim.1.gz"
for compilador in "$@"; do
  cmake -S "$fonte/consumidor" -B "$pasta/$compilador" -G "$gerador" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$compilador" -DCMAKE_PREFIX_PATH="$raiz" >/dev/null
  cmake --build "$pasta/$compilador"
  "$pasta/$compilador/consumidor" "$pasta/carta" 3 "$pasta/consumida"
  cmp "$pasta/cifrada" "$pasta/consumida"
  # shellcheck disable=SC2046
  "$compilador" -std=c++17 "$fonte/consumidor/consumidor.cpp" -o "$pasta/pc-$compilador" \
    $(pkg-config --cflags --libs trocalhas)
  "$pasta/pc-$compilador" "$pasta/carta" 3 "$pasta/consumida-pc"
  cmp "$pasta/cifrada" "$pasta/consumida-pc"
  # shellcheck disable=SC2046
  "$compilador" -std=c++17 -shared -fPIC "$fonte/consumidor/plugue.cpp" \
    -o "$pasta/plugue-pc-$compilador.so" $(pkg-config --cflags --libs trocalhas)
  for plugue in "$pasta/$compilador/plugue.so" "$pasta/plugue-pc-$compilador.so"; do
    [ "$(carregar "$plugue")" = a ] || { echo "$plugue does not encipher x as a"; exit 1; }
  done
done
echo "installed tree at $raiz: programs, manual page and consumers ($*) checked"
