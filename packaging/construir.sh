#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# construir.sh DEST: the Debian packages of this tree, made by dpkg-buildpackage -us -uc -b in
# a clean copy of it (its files as scripts/arvore.sh lists them: in a git checkout those git
# tracks, as they are in the work tree; elsewhere every file but the build folders), with
# packaging/debian as its debian/. The
# packages, and the .buildinfo and .changes that describe them, replace those in DEST.
# DEB_BUILD_OPTIONS and the like reach dpkg-buildpackage as they are given.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
destino=$(realpath -m "$1")
fonte=$(cd "$(dirname "$0")/.." && pwd)
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
copia=$trabalho/trocalhas
mkdir "$copia"
bash "$fonte/scripts/arvore.sh" "$fonte" lista | tar -C "$fonte" -T - -cf - | tar -C "$copia" -xf -
cp -r "$copia/packaging/debian" "$copia/debian"
(cd "$copia" && dpkg-buildpackage -us -uc -b)
mkdir -p "$destino"
rm -f "$destino"/*.deb "$destino"/*.buildinfo "$destino"/*.changes
mv "$trabalho"/*.deb "$trabalho"/*.buildinfo "$trabalho"/*.changes "$destino"/
ls "$destino"/*.deb
