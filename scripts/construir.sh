#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds velarim and revelim, optimised, into build/programas, after installing what that
# needs and is missing, as scripts/ferramentas.txt lists it: CMake, make (the tool of CMake's
# own generator, which a project built on the installed library takes too) and g++.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/passos.sh
inicio=$SECONDS
garantirPara construir
passo configure cmake --preset programas
passo build cmake --build --preset programas
echo "built build/programas/velarim and build/programas/revelim in $((SECONDS - inicio)) s"
