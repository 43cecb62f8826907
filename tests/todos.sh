#!/usr/bin/env bash
# Every test: the release build with g++, warnings as errors, and its test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset release
ctest --preset release

# The benchmarks are no tests: built above, and the script run once on small files so that
# it cannot rot.
python3 bench/programas.py --mib 1 --rondas 1 >/dev/null
