#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test, after installing what they need and is missing: the Build-Depends of
# debian/control, what the build and its tests need, and the developer tools of
# scripts/ferramentas.txt, which the checks of the tree, the other builds and the packages need
# besides. Then one workflow for each build, each configuring, building and running its tests
# (ctest, as many at once as there are cores), and stopping at the first failure: the g++ and
# clang++ release builds, the sanitizers' build with the fuzz targets and the checks of every
# file of the tree, and the Debian packages. The presets ask for every check, so that a tool
# missing stops the configure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
inicio=$SECONDS
garantirPara testes build-dep
# The packages' check varies the build's locale to Estonian, which sorts ASCII unlike C: the
# one locale it needs, made from the locales package's sources.
if ! locale -a 2>/dev/null | grep -qx et_EE.utf8; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "the Estonian locale is missing; make it as root with:"
    echo "localedef -i et_EE -c -f UTF-8 et_EE.UTF-8"
    exit 1
  fi
  passo locale localedef -i et_EE -c -f UTF-8 et_EE.UTF-8
fi

CTEST_PARALLEL_LEVEL=$(nproc)
export CTEST_PARALLEL_LEVEL
presets=(release clang asan pacotes)
for preset in "${presets[@]}"; do
  passo "$preset" cmake --workflow --preset "$preset" --fresh
done
echo "testes.sh: ${#presets[@]} passed, 0 failed, in $((SECONDS - inicio)) s"
