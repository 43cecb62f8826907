#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# correr.sh TARGET CORPUS SECONDS: runs a libFuzzer target for SECONDS from the seed corpus
# CORPUS, which it leaves as it was (what it finds goes to a new folder). On a failure, its log
# and each reproducer, as bytes.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 TARGET CORPUS SECONDS" >&2; exit 2; }
alvo=$1 corpus=$2 segundos=$3
[ -n "$(ls -A "$corpus")" ] || { echo "$corpus holds no seed"; exit 1; }
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
mkdir "$trabalho/novos"
if ! "$alvo" -max_total_time="$segundos" -seed=1 -print_final_stats=1 \
    -artifact_prefix="$trabalho/" "$trabalho/novos" "$corpus" >"$trabalho/log" 2>&1; then
  cat "$trabalho/log"
  for f in "$trabalho"/crash-* "$trabalho"/leak-* "$trabalho"/timeout-*; do
    [ -e "$f" ] && { echo "reproducer $f:"; od -A d -t x1 -v "$f"; }
  done
  exit 1
fi
printf '%s: %s executions in %s s\n' "$(basename "$alvo")" \
  "$(sed -n 's/^stat::number_of_executed_units: *//p' "$trabalho/log")" \
  "$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$trabalho/log")"
