#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pacote.sh BUILD VERSION LIST GENERATOR COMPILER: checks the Debian packages that the build
# BUILD made: exactly the files of LIST (instalados.txt) for each, under /usr, and Debian's
# copyright and changelog; the version everywhere; the programs depending on the C library
# alone; a pkg-config file that gives -ltrocalhas alone; lintian with no error and no warning;
# and their unpacked contents as an installed tree (dpkg-deb -x into a new folder: this
# machine's /usr is not touched).
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 BUILD VERSION LIST GENERATOR COMPILER" >&2; exit 2; }
construcao=$1 versao=$2 lista=$3 gerador=$4 compilador=$5
arquitetura=$(dpkg --print-architecture)
programas=$construcao/trocalhas_${versao}_${arquitetura}.deb
biblioteca=$construcao/libtrocalhas-dev_${versao}_${arquitetura}.deb
[ "$(ls "$construcao"/*.deb)" = "$(printf '%s\n' "$biblioteca" "$programas")" ] ||
  { echo "$construcao should hold $programas and $biblioteca alone:"; ls "$construcao"/*.deb; exit 1; }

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
for deb in "$programas" "$biblioteca"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$versao" ]
done
# The programs need the C library alone.
depende=$(dpkg-deb -f "$programas" Depends)
[[ $depende =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] ||
  { echo "$programas depends on $depende, where libc6 alone was expected"; exit 1; }
# Its files of an architecture are in the multiarch folder: the packages of two install together.
[ "$(dpkg-deb -f "$biblioteca" Multi-Arch)" = same ]

lintian --fail-on error,warning "$programas" "$biblioteca"

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
dpkg-deb -x "$programas" "$pasta"
dpkg-deb -x "$biblioteca" "$pasta"
zcat "$pasta/usr/share/doc/trocalhas/changelog.gz" | head -1 | grep -q "^trocalhas ($versao) "
# Installed, the file names /usr, which pkg-config knows for a system folder.
pc=$(find "$pasta" -name trocalhas.pc)
grep -qx 'prefix=/usr' "$pc"
read -r -a bandeiras <<< "$(PKG_CONFIG_PATH=${pc%/trocalhas.pc} pkg-config --cflags --libs trocalhas)"
[ "${bandeiras[*]}" = "-ltrocalhas" ] ||
  { echo "pkg-config gives '${bandeiras[*]}' for the installed package, not -ltrocalhas alone"; exit 1; }
bash "$(dirname "$0")/instalado.sh" "$pasta/usr" "$gerador" "$versao" "$compilador"
echo "packages: files, version, pkg-config and lintian checked"
