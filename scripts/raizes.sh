# SPDX-License-Identifier: MIT
# Sourced by the checks that work in a new Debian root of their own, so that the CI machine's
# packages and architectures stay as they were. Needs root; MINUTOS bounds each command
# run in a root (60 by default).

# novaRaiz RELEASE FOLDER [PACKAGE...]: a minbase root of RELEASE in FOLDER, with the packages
# named, from the mirrors of Debian's archive and security archive that this machine's apt
# uses, and the tree's files in /root/trocalhas.
novaRaiz() {
  local lancamento=$1 destino=$2
  shift 2
  espelho() {
    apt-get indextargets --format '$(LABEL) $(REPO_URI)' 'Identifier: Packages' |
      awk -v rotulo="$1" '$1 == rotulo { print $2; exit }'
  }
  local arquivo seguranca
  arquivo=$(espelho Debian)
  seguranca=$(espelho Debian-Security)
  [ -n "$arquivo" ] ||
    { echo "this machine's apt has no Debian archive (apt-get update?)" >&2; return 1; }
  local fontes=("deb $arquivo $lancamento main" "deb $arquivo $lancamento-updates main")
  [ -z "$seguranca" ] || fontes+=("deb $seguranca $lancamento-security main")
  local incluir=()
  [ $# -eq 0 ] || incluir=("--include=$(IFS=,; echo "$*")")
  mmdebstrap --variant=minbase --mode=root --quiet "${incluir[@]}" "$lancamento" "$destino" \
    "${fontes[@]}"
  bash scripts/arvore.sh . copia "$destino/root/trocalhas"
}

# naRaiz FOLDER COMMAND: runs COMMAND with bash in the root, from /root/trocalhas, in a clean
# environment (CI aside, which the commands' steps read) and a mount and process namespace of
# its own, so that nothing it mounted or started outlives it; /tmp is a new tmpfs.
naRaiz() {
  timeout --kill-after=30 "${MINUTOS:-60}m" unshare --mount --pid --fork --kill-child \
    bash -euc 'mount --make-rprivate /
      mount --rbind /dev "$1/dev"
      mount -t proc proc "$1/proc"
      mount -t sysfs sysfs "$1/sys"
      mount -t tmpfs tmpfs "$1/tmp"
      exec chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        ${CI:+CI=$CI} bash -euc "cd /root/trocalhas && $2"' _ "$1" "$2"
}
