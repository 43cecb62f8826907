#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# verificar.sh VERSION LIST GENERATOR COMPILER: makes the Debian packages twice with
# construir.sh, without their tests (the test command runs those), the second time a little
# later, from another copy and under umask 0002, and checks: the same bytes both times; the
# programs' package, the library's (Multi-Arch: same) and the programs' debugging symbols;
# exactly the files of LIST (instalados.txt) in each, and Debian's copyright and changelog; the
# version; the manual pages compressed; the programs depending on the C library alone; a
# pkg-config file that gives -ltrocalhas alone; lintian with no error and no warning; and their
# unpacked contents as an installed tree (dpkg-deb -x into a new folder: this machine's /usr is
# not touched).
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 VERSION LIST GENERATOR COMPILER" >&2; exit 2; }
versao=$1 lista=$2 gerador=$3 compilador=$4
aqui=$(cd "$(dirname "$0")" && pwd)
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
export DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)"
(umask 022 && bash "$aqui/construir.sh" "$pasta/a") >"$pasta/a.log" 2>&1 ||
  { cat "$pasta/a.log"; exit 1; }
sleep 1
(umask 0002 && bash "$aqui/construir.sh" "$pasta/b") >"$pasta/b.log" 2>&1 ||
  { cat "$pasta/b.log"; exit 1; }

arquitetura=$(dpkg --print-architecture)
programas=$pasta/a/trocalhas_${versao}_${arquitetura}.deb
biblioteca=$pasta/a/libtrocalhas-dev_${versao}_${arquitetura}.deb
simbolos=$pasta/a/trocalhas-dbgsym_${versao}_${arquitetura}.deb
[ "$(ls "$pasta"/a/*.deb)" = "$(printf '%s\n' "$biblioteca" "$simbolos" "$programas")" ] ||
  { echo "expected $programas, $biblioteca and $simbolos alone:"; ls "$pasta"/a/*.deb; exit 1; }
for deb in "$pasta"/a/*.deb; do
  cmp "$deb" "$pasta/b/$(basename "$deb")"
  sha256sum "$deb"
done

conteudo() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sort; }
# esperar DEB COMPONENT PACKAGE: DEB holds the files of COMPONENT and the package's Debian docs.
esperar() {
  local deb=$1 componente=$2 pacote=$3 esperados
  esperados=$( (awk -v c="$componente" '$1 == c { print "./usr/" $2 }' "$lista"
    printf './usr/share/doc/%s/%s\n' "$pacote" changelog.gz "$pacote" copyright) | sort)
  if [ "$(conteudo "$deb")" != "$esperados" ]; then
    echo "$deb holds other files than expected:"
    diff <(echo "$esperados") <(conteudo "$deb") || true
    exit 1
  fi
}
esperar "$programas" programas trocalhas
esperar "$biblioteca" desenvolvimento libtrocalhas-dev
dpkg-deb -c "$programas" | grep -q ' ./usr/share/man/man1/revelim.1.gz -> velarim.1.gz$'
for deb in "$programas" "$biblioteca" "$simbolos"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$versao" ]
done
# The programs need the C library alone.
depende=$(dpkg-deb -f "$programas" Depends)
[[ $depende =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] ||
  { echo "$programas depends on $depende, where libc6 alone was expected"; exit 1; }
# Its files of an architecture are in the multiarch folder: the packages of two install together.
[ "$(dpkg-deb -f "$biblioteca" Multi-Arch)" = same ]

lintian --fail-on error,warning "$programas" "$biblioteca" "$simbolos"

raiz=$pasta/raiz
mkdir "$raiz"
for deb in "$programas" "$biblioteca"; do
  dpkg-deb -x "$deb" "$raiz"
done
gzip -t "$raiz/usr/share/man/man1/velarim.1.gz"
zcat "$raiz/usr/share/doc/trocalhas/changelog.gz" | head -1 | grep -q "^trocalhas ($versao) "
# Installed, the file names /usr, which pkg-config knows for a system folder.
pc=$(find "$raiz" -name trocalhas.pc)
grep -qx 'prefix=/usr' "$pc"
read -r -a bandeiras <<< "$(PKG_CONFIG_PATH=${pc%/trocalhas.pc} pkg-config --cflags --libs trocalhas)"
[ "${bandeiras[*]}" = "-ltrocalhas" ] ||
  { echo "pkg-config gives '${bandeiras[*]}' for the installed package, not -ltrocalhas alone"; exit 1; }
bash "$aqui/../instalacao/instalado.sh" "$raiz/usr" "$gerador" "$versao" "$compilador"
echo "packages: the same bytes twice, files, version, pkg-config and lintian checked"
