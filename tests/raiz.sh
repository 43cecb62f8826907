#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# README's two commands on a new Debian machine of the release named ($1: bookworm, trixie):
# makes a minbase root of it with mmdebstrap, from the mirrors this machine's apt uses, puts
# the committed tree in it, and runs there, as root, in a clean environment and within a time
# limit, each command as README writes it: the build command in one copy of the new root, then
# the programs it built, and the test command in another. Fails when any of that fails.
# Run as root; MINUTOS bounds each command (60 by default).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE (bookworm, trixie, ...)" >&2; exit 2; }
versao=$1
minutos=${MINUTOS:-60}
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
garantirPacotes mmdebstrap git util-linux

# The first two sh blocks of README: the build command, then the test command.
mapfile -t comandos < <(awk '/^```sh$/ { dentro = 1; bloco = ""; next }
  dentro && /^```$/ { print bloco; dentro = 0; if (++n == 2) exit; next }
  dentro { bloco = bloco (bloco == "" ? "" : "; ") $0 }' README.md)
[ ${#comandos[@]} -eq 2 ] && [ -n "${comandos[0]}" ] && [ -n "${comandos[1]}" ] ||
  { echo "README.md does not open with two sh blocks" >&2; exit 1; }

# Debian's archive and its security archive as this machine's apt reaches them.
espelho() {
  apt-get indextargets --format '$(LABEL) $(REPO_URI)' 'Identifier: Packages' |
    awk -v rotulo="$1" '$1 == rotulo { print $2; exit }'
}
arquivo=$(espelho Debian)
seguranca=$(espelho Debian-Security)
[ -n "$arquivo" ] || { echo "this machine's apt has no Debian archive (apt-get update?)" >&2; exit 1; }
fontes=("deb $arquivo $versao main" "deb $arquivo $versao-updates main")
[ -z "$seguranca" ] || fontes+=("deb $seguranca $versao-security main")

trabalho=$(mktemp -d /var/tmp/raiz-"$versao".XXXXXX)
trap 'rm -rf --one-file-system "$trabalho"' EXIT
mmdebstrap --variant=minbase --mode=root --quiet "$versao" "$trabalho/nova" "${fontes[@]}"
git archive --format=tar --prefix=trocalhas/ HEAD | tar -x -C "$trabalho/nova/root"
cp -a "$trabalho/nova" "$trabalho/construir"

# Runs $2 in the root $1, in a mount and process namespace of its own, so that nothing it
# mounted or started outlives it.
naRaiz() {
  echo "== $(basename "$1") root of $versao: $2"
  timeout --kill-after=30 "${minutos}m" unshare --mount --pid --fork --kill-child \
    bash -euc 'mount --make-rprivate /
      mount --rbind /dev "$1/dev"
      mount -t proc proc "$1/proc"
      mount -t sysfs sysfs "$1/sys"
      mount -t tmpfs tmpfs "$1/tmp"
      exec chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        bash -euc "cd /root/trocalhas && $2"' _ "$1" "$2"
}

inicio=$SECONDS
naRaiz "$trabalho/construir" "${comandos[0]}"
naRaiz "$trabalho/construir" 'printf "abc xyz\n" > /tmp/carta
  build/programas/velarim /tmp/carta 3 /tmp/cifrada
  build/programas/revelim /tmp/cifrada 3 /tmp/decifrada
  test "$(cat /tmp/cifrada)" = "def abc" && cmp /tmp/carta /tmp/decifrada
  echo "the programs built: abc xyz -> def abc -> abc xyz"'
naRaiz "$trabalho/nova" "${comandos[1]}"
echo "raiz.sh: README's commands passed on a new $versao root in $((SECONDS - inicio)) s"
