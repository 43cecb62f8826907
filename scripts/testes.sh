#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test, after installing what they need and is missing: one workflow for each build,
# each configuring, building and running its tests (ctest, as many at once as there are
# cores), and stopping at the first failure: the g++ and clang++ release builds, the
# sanitizers' build with the fuzz targets and the checks of every file of the tree, and the
# Debian packages. Each configure asks for every test, so that none is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
garantirPacotes cmake ninja-build g++ clang llvm libclang-rt-dev libgtest-dev libgmock-dev \
  libbenchmark-dev clang-tidy clang-format cppcheck groff-base man-db pkgconf python3 time \
  valgrind binutils dpkg-dev file lintian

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
