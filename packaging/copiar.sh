#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# copiar.sh DEST: a clean copy of this tree in DEST, a new folder, with packaging/debian as its
# debian/: the source tree that Debian's tools (dpkg-buildpackage, reprotest, autopkgtest) take.
# Its files are those scripts/arvore.sh lists: in a git checkout the files git tracks, as they
# are in the work tree; elsewhere every file but the build folders.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
fonte=$(cd "$(dirname "$0")/.." && pwd)
mkdir "$1"
bash "$fonte/scripts/arvore.sh" "$fonte" lista | tar -C "$fonte" -T - -cf - | tar -C "$1" -xf -
cp -r "$1/packaging/debian" "$1/debian"
