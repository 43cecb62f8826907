#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages, into build/deb, made by dpkg-buildpackage with their tests in a clean
# copy of the tree under build/deb/, so that the checkout and the folder above it stay as they
# were. DEB_BUILD_OPTIONS and the like reach dpkg-buildpackage as given.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/passos.sh
inicio=$SECONDS
garantirPara empacotar build-dep
rm -rf build/deb
passo copy bash scripts/arvore.sh . copia build/deb/fonte/trocalhas
passo dpkg-buildpackage bash -c 'cd build/deb/fonte/trocalhas && dpkg-buildpackage -us -uc -b'
mv build/deb/fonte/*.deb build/deb/fonte/*.buildinfo build/deb/fonte/*.changes build/deb/
rm -rf build/deb/fonte
echo "made in $((SECONDS - inicio)) s: $(cd build/deb && echo *.deb)"
echo "install them with: apt install ./build/deb/*.deb"
