#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# reprotest.sh: the Debian packages, made twice by reprotest from a clean copy of the tree
# without their tests, the second time varied, and checked. Which files they hold is dh_missing's
# to check, in the build; how the installed packages behave, their DEP-8 tests'.
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
export DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)"
bash "$aqui/../scripts/arvore.sh" "$aqui/.." copia "$pasta/trocalhas"
# Left out: other users and groups, which reprotest needs to be given accounts for. The domain
# and host names need a namespace of their own, the order of files needs FUSE, and the locale
# reprotest varies to (et_EE.UTF-8) must be there: each is varied where it can be, and said
# where it cannot. reprotest makes the namespace inside a user namespace of its own, which a
# chroot cannot have; through sudo, root's plain one serves, as reprotest calls sudo (with
# -h localhost, which Debian 12's sudo refuses).
variacoes=(--vary=-user_group)
if unshare -r --uts true 2>/dev/null; then
  :
elif sudo -n -h localhost unshare --uts true 2>/dev/null; then
  variacoes+=(--vary=domain_host.use_sudo=1)
else
  echo "no UTS namespace here: the domain and host names are not varied"
  variacoes+=(--vary=-domain_host)
fi
if ! locale -a 2>/dev/null | grep -qx et_EE.utf8; then
  echo "no et_EE.UTF-8 locale here: the locale is not varied"
  variacoes+=(--vary=-locales)
fi
if [ ! -c /dev/fuse ] || ! command -v disorderfs >/dev/null; then
  echo "no FUSE here: the order of files is not varied"
  variacoes+=(--vary=-fileordering)
fi
# A failure's cause is in reprotest's own lines, among the shell script it runs.
(cd "$pasta" && reprotest "${variacoes[@]}" --store-dir "$pasta/feitos" trocalhas -- null) \
  >"$pasta/reprotest.log" 2>&1 ||
  { grep -E '^[A-Za-z][A-Za-z0-9_.+-]*: |rror|failed' "$pasta/reprotest.log" | tail -n 15; exit 1; }
grep -E '^No differences in' "$pasta/reprotest.log"
feitos=$pasta/feitos/control

arquitetura=$(dpkg --print-architecture)
programas=$(echo "$feitos"/trocalhas_*_"$arquitetura".deb)
biblioteca=$(echo "$feitos"/libtrocalhas-dev_*_"$arquitetura".deb)
simbolos=$(echo "$feitos"/trocalhas-dbgsym_*_"$arquitetura".deb)
sha256sum "$feitos"/*.deb

lintian --info --fail-on error,warning,info "$programas" "$biblioteca" "$simbolos"

raiz=$pasta/raiz
mkdir "$raiz"
for deb in "$programas" "$biblioteca"; do
  dpkg-deb -x "$deb" "$raiz"
done
# Full hardening: every symbol bound at start, so that the tables of addresses can be read-only.
for programa in velarim revelim; do
  readelf -d "$raiz/usr/bin/$programa" | grep -Eq '\(FLAGS_1\).*\bNOW\b' ||
    { echo "$programa is not bound at once (-z now):"; readelf -d "$raiz/usr/bin/$programa"; exit 1; }
done
echo "packages: reproducible under reprotest; hardening and lintian checked"
