#!/usr/bin/env bash
# Every test: the release build with g++, warnings as errors, and its test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset release
ctest --preset release
