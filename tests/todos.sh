#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test, after installing what they need and is missing: the g++ and clang++ release
# builds and their suites, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzz targets for a bounded time, the static analysers, the format and the licence lines
# over every file of the tree, the Debian packages, and one short run of the benchmark script.
# Stops at the first failure. FUZZ_SEGUNDOS sets how long each fuzz target runs (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/pacotes.sh
garantirPacotes cmake ninja-build g++ clang llvm libclang-rt-dev libgtest-dev libgmock-dev \
  libbenchmark-dev clang-tidy clang-format cppcheck groff-base man-db pkgconf python3 time \
  valgrind binutils dpkg-dev file lintian

segundos=${FUZZ_SEGUNDOS:-60}
passos=0
passo() {
  passos=$((passos + 1))
  printf '\n== %s\n' "$*"
}
# The tree's own files, found without git, so that a checkout and an unpacked archive alike
# are checked; a list that comes back empty is a failure.
ficheiros() {
  local lista
  lista=$(find . \( -path ./build -o -path ./.git \) -prune -o -type f "$@" -print | sort)
  [ -n "$lista" ] || { echo "no file to check ($*)" >&2; return 1; }
  echo "$lista"
}

# The tests side by side: the file past 2 GiB then takes no longer than its own run.
nucleos=$(nproc)
for preset in release clang; do
  passo "$preset build (warnings as errors) and tests"
  cmake --preset $preset -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build --preset $preset
  ctest --preset $preset -j "$nucleos"
done

passo "sanitizer build (clang++, ASan and UBSan, warnings as errors) and tests"
cmake --preset asan -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset asan
ctest --preset asan -j "$nucleos"

passo "fuzz targets, ${segundos} s each"
for alvo in trocar chave; do
  trabalho=$(mktemp -d)
  if ! build/asan/fuzz/${alvo}_fuzz -max_total_time="$segundos" -seed=1 -print_final_stats=1 \
      -artifact_prefix="$trabalho/" "$trabalho" "fuzz/corpus/$alvo" >"$trabalho.log" 2>&1; then
    cat "$trabalho.log"
    for f in "$trabalho"/crash-* "$trabalho"/leak-* "$trabalho"/timeout-*; do
      [ -e "$f" ] && { echo "reproducer $f:"; od -A d -t x1 -v "$f"; }
    done
    exit 1
  fi
  printf '%s_fuzz: %s executions in %s s\n' "$alvo" \
    "$(sed -n 's/^stat::number_of_executed_units: *//p' "$trabalho.log")" \
    "$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$trabalho.log")"
  rm -rf "$trabalho" "$trabalho.log"
done

passo "clang-tidy, cppcheck and clang-format over every C++ file"
fontes=$(ficheiros \( -name '*.cpp' -o -name '*.h' \))
echo "$fontes" | tr '\n' ' '
echo
# Only the findings: what clang-tidy counts of the warnings it does not show, and from 19 on
# its progress, are notes.
# shellcheck disable=SC2046
clang-tidy --quiet -p build/asan $(echo "$fontes" | grep '\.cpp$') \
  2> >(grep -Ev '^([0-9]+ warnings? generated\.|\[[0-9]+/[0-9]+\] Processing file .*)$' >&2)
# From 2.11 on, cppcheck stops following branches early unless told to go all the way, as
# earlier versions always did.
profundidade=()
if cppcheck --check-level=exhaustive --version >/dev/null 2>&1; then
  profundidade=(--check-level=exhaustive)
fi
# shellcheck disable=SC2086
cppcheck "${profundidade[@]}" --std=c++17 --language=c++ --library=googletest \
  --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 --quiet \
  -I . -I tests $fontes
# shellcheck disable=SC2086
clang-format --dry-run --Werror $fontes

passo "a licence line at the top of every file"
# Data files and formats without comments are the exceptions.
sem=0
while IFS= read -r f; do
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || { echo "no licence line: $f"; sem=1; }
done < <(ficheiros ! -path './fuzz/corpus/*' ! -name '*.json' ! -name LICENSE \
           ! -path ./packaging/copyright ! -path ./packaging/changelog.in)
[ $sem -eq 0 ]

passo "Debian packages, and the same bytes from a second build elsewhere a little later"
rm -rf build/deb
cmake --workflow --preset deb
bash tests/pacote.sh
# On the same file system: CPack counts a folder's own size, which differs from one kind of
# file system to another, into Installed-Size.
outra=$(mktemp -d -p build)
tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$outra"
# Later, with every source file newer: nothing of the moment or the place may reach them.
sleep 1
find "$outra" -exec touch {} +
(cd "$outra" && cmake --workflow --preset deb >/dev/null)
for deb in build/deb/*.deb; do
  cmp "$deb" "$outra/$deb"
  sha256sum "$deb"
done
rm -rf "$outra"

passo "benchmark script, once on small files"
python3 bench/programas.py --mib 1 --rondas 1 --construcao g++=build/release \
  --construcao clang++=build/clang

echo
echo "todos.sh: $passos passed, 0 failed"
