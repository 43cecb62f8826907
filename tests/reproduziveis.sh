#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# reproduziveis.sh SOURCE BUILD: the packages that BUILD made are the same bytes as those of a
# second build, made a little later from a copy of the tree SOURCE under another umask (0002),
# with every source file newer: nothing of the moment, the place or the umask may reach them.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE BUILD" >&2; exit 2; }
fonte=$1 construcao=$2
pacotes=("$construcao"/*.deb)
[ -e "${pacotes[0]}" ] || { echo "$construcao holds no package: make them first (cpack)"; exit 1; }
# On the same file system as the first: CPack counts a folder's own size, which differs from
# one kind of file system to another, into Installed-Size.
outra=$(mktemp -d -p "$construcao")
trap 'rm -rf "$outra"' EXIT
tar -C "$fonte" --exclude=./build --exclude=./.git --exclude="./obj-*" -cf - . | tar -xf - -C "$outra"
sleep 1
find "$outra" -exec touch {} +
(cd "$outra" && umask 0002 && cmake --workflow --preset deb >/dev/null)
for deb in "${pacotes[@]}"; do
  cmp "$deb" "$outra/build/deb/$(basename "$deb")"
  sha256sum "$deb"
done
