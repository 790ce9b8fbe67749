#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# codec_bench with one kernel set against another, taking turns, since this machine's speed drifts
# from minute to minute: prints each row's median rate (MB/s) for each set over the rounds, and
# their ratio. Run from a release build (see README.md in this folder):
#   bench/kernel_sets.sh build-rel [FIRST SECOND [ROUNDS [FILTER]]]
# Without sets named, the build's fastest set against the one before it.
set -euo pipefail
build=${1:-build-rel}
read -ra sets <"$build/bench/kernel_sets.txt"
first=${2:-${sets[-1]}}
second=${3:-${sets[-2]:-${sets[-1]}}}
rounds=${4:-5}
filter=${5:-'(Base64(En|De)code[A-Za-z]*/bytes:1048576|(En|De)codeText/bytes:1048576/cjk:(0|1)/cp:65001)/'}
bench=$build/bench/codec_bench
results=$(mktemp)
trap 'rm -f "$results"' EXIT

for ((round = 0; round < rounds; ++round)); do
  for set in "$first" "$second"; do
    SCRAMBLE64_KERNELS=$set "$bench" --benchmark_filter="$filter" --benchmark_format=csv \
      2>/dev/null | awk -F, -v set="$set" 'NR > 1 { gsub(/"/, "", $1); print set, $1, $6 }' \
      >>"$results"
  done
done

# A row's rate in MB/s: the median over the rounds.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '| row | %s (MB/s) | %s (MB/s) | ratio |\n|---|---|---|---|\n' "$first" "$second"
for row in $(awk '{ print $2 }' "$results" | awk '!seen[$0]++'); do
  a=$(awk -v s="$first" -v r="$row" '$1 == s && $2 == r { print $3 / 1e6 }' "$results" | median)
  b=$(awk -v s="$second" -v r="$row" '$1 == s && $2 == r { print $3 / 1e6 }' "$results" | median)
  printf '| %s | %.0f | %.0f | %.2f× |\n' "$row" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
done
echo "$rounds rounds, taking turns; load average $(cut -d' ' -f1-3 /proc/loadavg)"
