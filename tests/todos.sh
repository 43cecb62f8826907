#!/usr/bin/env bash
# Every test: the g++ release build and its suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer with clang++, the fuzz targets for a bounded time, the static
# analysers and the format, and one short run of the benchmark script. Stops at the first
# failure. FUZZ_SEGUNDOS sets how long each fuzz target runs (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${FUZZ_SEGUNDOS:-60}
passo() { printf '\n== %s\n' "$*"; }

passo "release build (g++, LTO, warnings as errors) and tests"
cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset release
ctest --preset release

passo "sanitizer build (clang++, ASan and UBSan, warnings as errors) and tests"
cmake --preset asan -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset asan
ctest --preset asan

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

passo "clang-tidy, cppcheck, clang-format"
fontes=(trocalhas.cpp velarim.cpp revelim.cpp fuzz/trocar_fuzz.cpp fuzz/chave_fuzz.cpp)
clang-tidy --quiet -p build/asan "${fontes[@]}"
cppcheck --std=c++17 --language=c++ --enable=warning,style,performance,portability \
  --inline-suppr --error-exitcode=1 --quiet -I . "${fontes[@]}"
clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h')

passo "benchmark script, once on small files"
python3 bench/programas.py --mib 1 --rondas 1 >/dev/null

echo
echo "every test passed"
