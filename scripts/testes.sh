#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test, after installing what they need and is missing: the Build-Depends of
# packaging/debian/control, what the build and its tests need, and the developer tools below,
# which the checks of the tree, the other builds and the packages need besides. Then one
# workflow for each build, each configuring, building and running its tests (ctest, as many at
# once as there are cores), and stopping at the first failure: the g++ and clang++ release
# builds, the sanitizers' build with the fuzz targets and the checks of every file of the tree,
# and the Debian packages. Each configure asks for every test, so that none is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
desenvolvimento=(build-essential ninja-build clang llvm libclang-rt-dev clang-tidy clang-format
  cppcheck time valgrind lintian reprotest faketime disorderfs diffoscope-minimal locales-all sudo)
garantirPacotes "${desenvolvimento[@]}"
garantirConstrucao

CTEST_PARALLEL_LEVEL=$(nproc)
export CTEST_PARALLEL_LEVEL
inicio=$SECONDS
passos=0
for preset in release clang asan pacotes; do
  printf '\n== %s\n' "$preset"
  cmake --workflow --preset "$preset" --fresh
  passos=$((passos + 1))
done
echo
echo "testes.sh: $passos passed, 0 failed, in $((SECONDS - inicio)) s"
