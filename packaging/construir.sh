#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# construir.sh DEST: the Debian packages of this tree, made by dpkg-buildpackage -us -uc -b in
# a clean copy of it (copiar.sh). The packages, and the .buildinfo and .changes that describe
# them, replace those in DEST. DEB_BUILD_OPTIONS and the like reach dpkg-buildpackage as they
# are given.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
destino=$(realpath -m "$1")
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
bash "$(dirname "$0")/copiar.sh" "$trabalho/trocalhas"
(cd "$trabalho/trocalhas" && dpkg-buildpackage -us -uc -b)
mkdir -p "$destino"
rm -f "$destino"/*.deb "$destino"/*.buildinfo "$destino"/*.changes
mv "$trabalho"/*.deb "$trabalho"/*.buildinfo "$trabalho"/*.changes "$destino"/
ls "$destino"/*.deb
