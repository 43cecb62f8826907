#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# README's commands, and a maintainer's packaging, on a new Debian machine of the release
# named ($1: bookworm, trixie): makes a minbase root of it, puts the committed tree in it, and
# runs there, as root, each command as README writes it, each in a copy of the new root of its
# own: the build command, then the programs it built; the test command; the package command,
# then the programs it installed; and a maintainer's plain dh packaging, Build-Depends of
# debhelper, cmake and GoogleTest alone, made by dpkg-buildpackage under the nocheck profile
# without GoogleTest and then with it and its tests, lintian over each. Fails when any of that
# fails.
# Run as root; MINUTOS bounds each command (60 by default).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE (bookworm, trixie, ...)" >&2; exit 2; }
versao=$1
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
. scripts/raizes.sh
garantirPacotes mmdebstrap git util-linux python3

# README's commands: the build command, the test command and the package command.
comandos=()
mapfile -t comandos < <(python3 tests/exemplos.py --comandos README.md)
[ ${#comandos[@]} -eq 3 ] || exit 1

trabalho=$(mktemp -d /var/tmp/raiz-"$versao".XXXXXX)
trap 'rm -rf --one-file-system "$trabalho"' EXIT
novaRaiz "$versao" "$trabalho/nova"
for copia in construir pacotes mantenedor; do
  cp -a "$trabalho/nova" "$trabalho/$copia"
done

emCada() {
  echo "== $(basename "$1") root of $versao: $2"
  naRaiz "$@"
}
# The programs as a user runs them: PREFIX is where they are.
programas='printf "abc xyz\n" > /tmp/carta
  "$PREFIXO"velarim /tmp/carta 3 /tmp/cifrada
  "$PREFIXO"revelim /tmp/cifrada 3 /tmp/decifrada
  test "$(cat /tmp/cifrada)" = "def abc" && cmp /tmp/carta /tmp/decifrada
  echo "the programs at ${PREFIXO:-the PATH}: abc xyz -> def abc -> abc xyz"'
inicio=$SECONDS
emCada "$trabalho/construir" "${comandos[0]}"
emCada "$trabalho/construir" "PREFIXO=build/programas/; $programas"
emCada "$trabalho/nova" "${comandos[1]}"
emCada "$trabalho/pacotes" "${comandos[2]}"
emCada "$trabalho/pacotes" "PREFIXO=; $programas"
# A maintainer's own plain packaging: dh with CMake, nothing overridden, and Build-Depends of
# debhelper, cmake and GoogleTest alone. Made first under the nocheck profile, without
# GoogleTest, then with it and its tests.
emCada "$trabalho/mantenedor" 'cp -r packaging/debian debian
  sed -i "/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/c\\
Build-Depends: debhelper-compat (= 13), cmake, libgtest-dev <!nocheck>
/^ /d}" debian/control
  grep -A1 "^Build-Depends:" debian/control
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends build-essential lintian >/dev/null
  apt-get build-dep -y --no-install-recommends -Pnocheck ./ >/dev/null
  if [ "$(dpkg-query -W -f="\${db:Status-Status}" libgtest-dev 2>/dev/null)" = installed ]; then
    echo "GoogleTest is installed for the nocheck build"; exit 1
  fi
  DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b -Pnocheck
  lintian --fail-on error,warning ../*.deb
  rm ../*.deb
  apt-get build-dep -y --no-install-recommends ./ >/dev/null
  DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b
  lintian --fail-on error,warning ../*.deb
  ls ../*.deb'
echo "raiz.sh: README's commands and a maintainer's plain packaging passed on new $versao" \
  "roots in $((SECONDS - inicio)) s"
