#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# verificar.sh ROOT GENERATOR VERSION COMPILER...: an installed tree at ROOT (a prefix, or /usr)
# as a user and a developer meet it: the manual page through man, the examples of README and the
# manual page (the programs and their statuses among them), and the library through find_package
# and pkg-config, with each COMPILER.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 ROOT GENERATOR VERSION COMPILER..." >&2; exit 2; }
raiz=$1 gerador=$2 versao=$3
shift 3
fonte=$(cd "$(dirname "$0")" && pwd)
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
# Loads the shared object $1, enciphers x with key 3 through it, unloads it, and prints the
# letter and whether it is gone (a symbol it shares with the whole process would keep it).
carregar() {
  python3 -c 'import ctypes, _ctypes, os, sys
plugue = ctypes.CDLL(sys.argv[1])
letra = chr(plugue.cifrarLetra(ord("x"), 3))
_ctypes.dlclose(plugue._handle)
try:
    ctypes.CDLL(sys.argv[1], mode=os.RTLD_NOLOAD | os.RTLD_NOW)
    print(letra, "still loaded")
except OSError:
    print(letra, "unloaded")' "$1"
}

# The programs there and back, their statuses, and the library built into a program and run,
# are README's examples, which run below.

# One page for both names, revelim's a link to it, in English and in Portuguese: man shows the
# reader's language, and English where no language is set; either with its accents in UTF-8.
# man -w and man -l read the pages themselves, not man-db's cache.
for nome in velarim revelim; do
  for lingua in "" pt; do
    seccao=man1 titulo=SYNOPSIS
    [ -z "$lingua" ] || seccao=$lingua/man1 titulo=DESCRIÇÃO
    manual=(env -u LANGUAGE -u LC_MESSAGES LC_ALL=C.UTF-8 MANPATH="$raiz/share/man" man)
    caminho=$("${manual[@]}" ${lingua:+-L "$lingua"} -w "$nome")
    [ "$caminho" = "$raiz/share/man/$seccao/velarim.1.gz" ] ||
      { echo "man${lingua:+ -L $lingua} $nome: $caminho, not $seccao/velarim.1.gz"; exit 1; }
    pagina=$("${manual[@]}" -l "$caminho" 2>/dev/null)
    [[ $pagina == *"$titulo"* && $pagina == *"Utilização"* ]] ||
      { echo "man${lingua:+ -L $lingua} $nome shows no $titulo, or no accents"; exit 1; }
    [[ $pagina == *"revelim nome_ficheiro_entrada chave nome_ficheiro_saida"* ]]
    [[ $pagina == *"trocalhas $versao"* ]]
  done
done

pc=$(find "$raiz/lib" -name trocalhas.pc)
[ -n "$pc" ] || { echo "no trocalhas.pc under $raiz"; exit 1; }
export PKG_CONFIG_PATH=${pc%/trocalhas.pc}
[ "$(pkg-config --modversion trocalhas)" = "$versao" ]
# Under /usr, a system folder to pkg-config, the library needs no flag but its own.
bandeiras=$(pkg-config --cflags --libs trocalhas | xargs)
[ "$raiz" != /usr ] || [ "$bandeiras" = "-ltrocalhas" ] ||
  { echo "pkg-config gives '$bandeiras' under /usr, not -ltrocalhas alone"; exit 1; }
for compilador in "$@"; do
  nome=$(basename "$compilador")
  # The examples of README and the manual page, with these programs and library,
  # and this compiler as README's c++ and CMake's default. Then the consumer and its plugin,
  # built optimised without LTO and as a plain compiler line.
  mkdir "$pasta/c++-$nome"
  ln -s "$(command -v "$compilador")" "$pasta/c++-$nome/c++"
  env -u CXX PATH="$pasta/c++-$nome:$raiz/bin:$PATH" python3 "$fonte/../exemplos.py" \
    "$fonte/../../README.md" "$raiz/share/man/man1/velarim.1.gz" "$raiz/share/man/pt/man1/velarim.1.gz"
  cmake -S "$fonte/consumidor" -B "$pasta/$nome" -G "$gerador" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$compilador" -DCMAKE_PREFIX_PATH="$raiz" >/dev/null
  cmake --build "$pasta/$nome"
  # Built in any way, unoptimised too (a plain compiler line is -O0), a consumer needs the C
  # library alone.
  # shellcheck disable=SC2046
  "$compilador" -std=c++17 -Wl,--as-needed "$fonte/consumidor/consumidor.cpp" \
    -o "$pasta/pc-$nome" $(pkg-config --cflags --libs trocalhas)
  cmake -DREADELF=readelf -DPROGRAMA="$pasta/pc-$nome" -P "$fonte/../so_biblioteca_c.cmake"
  # shellcheck disable=SC2046
  "$compilador" -std=c++17 -shared -fPIC "$fonte/consumidor/plugue.cpp" \
    -o "$pasta/plugue-pc-$nome.so" $(pkg-config --cflags --libs trocalhas)
  for plugue in "$pasta/$nome/plugue.so" "$pasta/plugue-pc-$nome.so"; do
    carregado=$(carregar "$plugue")
    [ "$carregado" = "a unloaded" ] ||
      { echo "$plugue: x gave '$carregado', not 'a unloaded'"; exit 1; }
  done
done
echo "installed tree at $raiz: programs, manual page and consumers ($*) checked"
