#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages, into build/deb: installs what making them needs and is missing
# (build-essential, dpkg-dev and the Build-Depends of packaging/debian/control), then has
# dpkg-buildpackage make them from a clean copy of the tree, running the tests as Debian's builds
# do.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
garantirPacotes build-essential
garantirConstrucao
bash packaging/construir.sh build/deb
echo "made: build/deb/*.deb (install them with: apt install ./build/deb/*.deb)"
