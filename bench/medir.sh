#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# medir.sh [-r RUNS] [-g BYTES] [-s BYTES,...] BUILD...: the programs, floor and empty program of
# each build beside tr, in Markdown: instructions, peak memory, wall times for a new and an existing
# output of -g BYTES and, with the first build, each size of -s. Its files go in the working folder.
set -euo pipefail
rondas=11 grande=67108864 tamanhos=4,1048576,268435456
while getopts r:g:s: opcao; do
  case $opcao in
    r) rondas=$OPTARG ;; g) grande=$OPTARG ;; s) tamanhos=$OPTARG ;; *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-r RUNS] [-g BYTES] [-s BYTES,...] BUILD..." >&2; exit 2; }
for n in 0 12 1048576 4194304 "$grande" ${tamanhos//,/ }; do
  [ -e "e$n" ] || head -c "$n" < <(yes 'Era uma vez, em 1984, um ficheiro: Olá, zebra!') > "e$n"
done

instrucoes() {  # of a whole run, the dynamic loader's among them
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file=callgrind.log "$@" >s
  sed -n 's/.*refs: *//p' callgrind.log | tr -d ,
}
echo "| build | program | a 12-byte run | a byte, over 4 MiB | peak KiB, 1 MiB | peak KiB, $grande bytes |"
echo "|---|---|---|---|---|---|"
for b in "$@"; do
  for p in velarim revelim bench/copia bench/vazio; do
    pequeno=$(instrucoes "$b/$p" e12 3 s)
    byte=$(($(instrucoes "$b/$p" e4194304 3 s) - $(instrucoes "$b/$p" e0 3 s)))
    pico=$(/usr/bin/time -f %M "$b/$p" e1048576 3 s 2>&1)
    echo "| $b | $p | $pequeno | $(awk -v n="$byte" 'BEGIN { printf "%.1f", n / 4194304 }')" \
      "| $pico | $(/usr/bin/time -f %M "$b/$p" "e$grande" 3 s 2>&1) |"
  done
done
byte=$(($(instrucoes tr a-z d-za-c < e4194304) - $(instrucoes tr a-z d-za-c < e0)))
echo "| | tr | $(instrucoes tr a-z d-za-c < e12) | $(awk -v n="$byte" 'BEGIN { printf "%.1f", n / 4194304 }') | | |"

# hyperfine runs each without a shell; tr takes its files from sh, whose own start is sh -c true.
cronometrar() {
  local titulo=$1 preparar=$2
  shift 2
  hyperfine -N -w 1 -r "$rondas" --prepare "$preparar" --export-markdown tabela.md "$@" >&2
  printf '\n%s\n\n' "$titulo"
  cat tabela.md
}
# The commands on the file eENTRADA: the programs and the floor of each build, and tr.
comandos() {
  local entrada=$1 b
  shift
  lista=()
  for b in "$@"; do
    lista+=("$b/velarim e$entrada 3 s" "$b/revelim e$entrada 3 s" "$b/bench/copia e$entrada 3 s")
  done
  lista+=("sh -c 'exec tr a-z d-za-c < e$entrada > s'")
}
comandos "$grande" "$@"
cronometrar "A new output of $grande bytes:" "rm -f s" "${lista[@]}" "sh -c true"
cronometrar "An existing output of $grande bytes, written back to disk before each run:" \
  "sh -c 'cp e$grande s && sync s'" "${lista[@]}" "sh -c true"
comandos "{tamanho}" "$1"
cronometrar "A new output of each size, $1:" "rm -f s" -L tamanho "$tamanhos" "${lista[0]}" \
  "${lista[@]:2}"
