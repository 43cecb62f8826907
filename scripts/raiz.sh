#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# README and the reference as a new user follows them, on new Debian machines of the release
# named ($1: bookworm, trixie): makes a minbase root of it, puts the committed tree in it, and
# runs there, as root, each in a copy of the new root of its own:
# - the test command (README's second sh block);
# - every other sh block of README.md and docs/referencia.md, in order, as written (but
#   scripts/arquiteturas.sh, which makes roots of its own and which CI runs apart); the programs
#   the build command built and those the package command installed; then README's examples,
#   which must leave the tree as it was;
# - a maintainer's plain dh packaging, Build-Depends of debhelper, cmake and GoogleTest alone,
#   made by dpkg-buildpackage under the nocheck profile without GoogleTest and then with it and
#   its tests, lintian over each.
# Fails when any of that fails. Run as root; MINUTOS bounds each command (60 by default).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE (bookworm, trixie, ...)" >&2; exit 2; }
versao=$1
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
. scripts/raizes.sh
garantirPara raizes

# Every sh block, in order, each followed by a NUL byte: README's first three are the build,
# test and package commands.
blocos=()
mapfile -d '' -t blocos < <(awk '/^```sh$/ { dentro = 1; bloco = ""; next }
  dentro && /^```$/ { dentro = 0; printf "%s%c", bloco, 0; next }
  dentro { bloco = bloco $0 "\n" }' README.md docs/referencia.md)
[ ${#blocos[@]} -ge 3 ] ||
  { echo "no build, test and package command in README's sh blocks"; exit 1; }

trabalho=$(mktemp -d /var/tmp/raiz-"$versao".XXXXXX)
trap 'rm -rf --one-file-system "$trabalho"' EXIT
novaRaiz "$versao" "$trabalho/nova"
for copia in leitor mantenedor; do
  cp -a "$trabalho/nova" "$trabalho/$copia"
done

emCada() {
  local inicio=$SECONDS
  echo "== $(basename "$1") root of $versao:"
  sed 's/^/   /' <<< "$2"
  naRaiz "$@"
  echo "== took $((SECONDS - inicio)) s"
}
# The programs as a user runs them: PREFIX is where they are.
programas='printf "abc xyz\n" > /tmp/carta
  "$PREFIXO"velarim /tmp/carta 3 /tmp/cifrada
  "$PREFIXO"revelim /tmp/cifrada 3 /tmp/decifrada
  test "$(cat /tmp/cifrada)" = "def abc" && cmp /tmp/carta /tmp/decifrada
  echo "the programs at ${PREFIXO:-the PATH}: abc xyz -> def abc -> abc xyz"'
# The tree's files, but for the build folder, which git ignores.
arvore='find . -path ./build -prune -o -print | sort'
inicio=$SECONDS
emCada "$trabalho/nova" "${blocos[1]}"
emCada "$trabalho/leitor" "$arvore > /root/arvore-antes"
for i in "${!blocos[@]}"; do
  bloco=${blocos[$i]}
  if [ "$i" -eq 1 ] || [[ $bloco == *scripts/arquiteturas.sh* ]]; then
    continue
  fi
  emCada "$trabalho/leitor" "$bloco"
  case $i in
    0) emCada "$trabalho/leitor" "PREFIXO=build/programas/; $programas" ;;
    2) emCada "$trabalho/leitor" "PREFIXO=; $programas" ;;
  esac
done
# README's examples as a reader copies them, from the tree, with the installed packages.
emCada "$trabalho/leitor" "python3 tests/exemplos.py --aqui README.md docs/referencia.md
  $arvore | diff /root/arvore-antes - && echo 'the examples left the tree as it was'"
# A maintainer's own plain packaging: dh with CMake, nothing overridden, and Build-Depends of
# debhelper, CMake and GoogleTest alone, the first three of debian/control's. Made first under
# the nocheck profile, without GoogleTest, then with it and its tests.
emCada "$trabalho/mantenedor" '. scripts/pacotes.sh
  tres=$(construcao | cut -d, -f1-3)
  sed -i "/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/c\\
Build-Depends:$tres
/^ /d}" debian/control
  grep -A1 "^Build-Depends:" debian/control
  garantirPara mantenedor
  export DEBIAN_FRONTEND=noninteractive
  apt-get build-dep -y --no-install-recommends -Pnocheck ./ >/dev/null
  if [ -e /usr/include/gtest/gtest.h ]; then
    echo "GoogleTest is installed for the nocheck build"; exit 1
  fi
  DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b -Pnocheck
  lintian --fail-on error,warning ../*.deb
  rm ../*.deb
  apt-get build-dep -y --no-install-recommends ./ >/dev/null
  DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b
  lintian --fail-on error,warning ../*.deb
  ls ../*.deb'
echo "raiz.sh: README, the reference and a maintainer's plain packaging passed on new" \
  "$versao roots in $((SECONDS - inicio)) s"
