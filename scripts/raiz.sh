#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# README's two commands, and a maintainer's packaging, on a new Debian machine of the release
# named ($1: bookworm, trixie): makes a minbase root of it, puts the committed tree in it, and
# runs there, as root, each command as README writes it: the build command in one copy of the
# new root, then the programs it built, and the test command in another; and in a third,
# holding only build-essential, debhelper and the Build-Depends of tests/debian, the packages
# of that plain dh packaging, made by dpkg-buildpackage (which runs the tests), then lintian
# over them. Fails when any of that fails.
# Run as root; MINUTOS bounds each command (60 by default).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE (bookworm, trixie, ...)" >&2; exit 2; }
versao=$1
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
. scripts/raizes.sh
garantirPacotes mmdebstrap git util-linux

# The first two sh blocks of README: the build command, then the test command.
mapfile -t comandos < <(awk '/^```sh$/ { dentro = 1; bloco = ""; next }
  dentro && /^```$/ { print bloco; dentro = 0; if (++n == 2) exit; next }
  dentro { bloco = bloco (bloco == "" ? "" : "; ") $0 }' README.md)
[ ${#comandos[@]} -eq 2 ] && [ -n "${comandos[0]}" ] && [ -n "${comandos[1]}" ] ||
  { echo "README.md does not open with two sh blocks" >&2; exit 1; }

trabalho=$(mktemp -d /var/tmp/raiz-"$versao".XXXXXX)
trap 'rm -rf --one-file-system "$trabalho"' EXIT
novaRaiz "$versao" "$trabalho/nova"
cp -a "$trabalho/nova" "$trabalho/construir"
cp -a "$trabalho/nova" "$trabalho/debian"

emCada() {
  echo "== $(basename "$1") root of $versao: $2"
  naRaiz "$@"
}
inicio=$SECONDS
emCada "$trabalho/construir" "${comandos[0]}"
emCada "$trabalho/construir" 'printf "abc xyz\n" > /tmp/carta
  build/programas/velarim /tmp/carta 3 /tmp/cifrada
  build/programas/revelim /tmp/cifrada 3 /tmp/decifrada
  test "$(cat /tmp/cifrada)" = "def abc" && cmp /tmp/carta /tmp/decifrada
  echo "the programs built: abc xyz -> def abc -> abc xyz"'
emCada "$trabalho/nova" "${comandos[1]}"
emCada "$trabalho/debian" 'cp -rL tests/debian debian
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get build-dep -y --no-install-recommends ./
  DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b
  apt-get install -y --no-install-recommends lintian
  lintian --fail-on error,warning ../*.deb
  ls ../*.deb'
echo "raiz.sh: README's commands and the dh packaging passed on new $versao roots in" \
  "$((SECONDS - inicio)) s"
