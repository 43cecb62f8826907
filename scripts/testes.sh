#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test, after installing what they need and is missing: each preset configured anew,
# built and its tests run, stopping at the first failure. The presets ask for every check, so
# that a missing tool stops the configure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/passos.sh
inicio=$SECONDS
# The packages' check varies the build's locale to Estonian, which sorts ASCII unlike C: the
# one locale it needs, made from the locales package's sources. Not root, the one line printed
# makes it too.
localidade="localedef -i et_EE -c -f UTF-8 et_EE.UTF-8"
if locale -a 2>/dev/null | grep -qx et_EE.utf8; then
  localidade=
fi
tambemComoRaiz=$localidade garantirPara testes build-dep
if [ -n "$localidade" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "the Estonian locale is missing; make it as root with:"
    echo "$localidade"
    exit 1
  fi
  passo locale $localidade
fi

CTEST_PARALLEL_LEVEL=$(nproc)
export CTEST_PARALLEL_LEVEL
verificar() { cmake --preset "$1" --fresh; cmake --build --preset "$1"; ctest --preset "$1"; }
presets=(release clang asan pacotes)
for preset in "${presets[@]}"; do
  passo "$preset" verificar "$preset"
done
echo "testes.sh: ${#presets[@]} passed, 0 failed, in $((SECONDS - inicio)) s"
