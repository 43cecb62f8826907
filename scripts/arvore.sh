#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# arvore.sh SOURCE CHECK [TOOL]: one check over every file of the tree at SOURCE: in a
# git checkout the files it tracks, so that nothing a user leaves there (an example's output, a
# build folder) is checked; in an unpacked archive every file, but for the build folders
# (build/, and any that holds a CMakeCache.txt). A check that finds no file to look at fails.
#   licenca              a licence line at the top of every file
#   formato TOOL         clang-format over every C++ file
#   copia DEST           no check: those files and links copied into DEST, a new folder: the
#                        clean source tree that Debian's tools take
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 SOURCE CHECK [TOOL]" >&2; exit 2; }
fonte=$1 verificacao=$2 ferramenta=${3:-}
[ "$verificacao" != copia ] || ferramenta=$(realpath -m "$ferramenta")
cd "$fonte"
# ficheiros FIND-TEST...: the tree's paths that pass the tests, one a line.
ficheiros() {
  local lista seguidos=()
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    while IFS= read -r -d '' f; do
      [ -e "$f" ] || [ -L "$f" ] && seguidos+=("./$f")
    done < <(git ls-files -z)
    lista=$(find "${seguidos[@]}" -prune "$@" -print | sort)
  else
    lista=$(find . \( -name .git -o -path ./build -o -exec test -e {}/CMakeCache.txt \; \) -prune \
      -o "$@" -print | sort)
  fi
  [ -n "$lista" ] || { echo "no file to check ($*)" >&2; return 1; }
  echo "$lista"
}
fontes() { ficheiros -type f \( -name '*.cpp' -o -name '*.h' \) "$@"; }

case $verificacao in
  licenca)
    # Data files and formats without comments are the exceptions.
    lista=$(ficheiros -type f ! -path './fuzz/corpus/*' ! -name '*.json' ! -name LICENSE \
      ! -path ./debian/changelog ! -path ./debian/copyright ! -path ./debian/source/format)
    sem=0
    while IFS= read -r f; do
      head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || { echo "no licence line: $f"; sem=1; }
    done <<< "$lista"
    [ $sem -eq 0 ]
    echo "a licence line in each of $(wc -l <<< "$lista") files"
    ;;
  formato)
    lista=$(fontes)
    # shellcheck disable=SC2086
    "$ferramenta" --dry-run --Werror $lista
    echo "formatted: $(wc -l <<< "$lista") files"
    ;;
  copia)
    mkdir -p "$(dirname "$ferramenta")" && mkdir "$ferramenta"
    ficheiros \( -type f -o -type l \) | tar -T - -cf - | tar -C "$ferramenta" -xf -
    ;;
  *)
    echo "no such check: $verificacao" >&2
    exit 2
    ;;
esac
