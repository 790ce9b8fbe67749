#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# scramble64-cli against coreutils base64, and against cat (the cost of just reading the input), on
# one 256 MiB text, side by side in one hyperfine run, and the tool's peak memory; then the tool's
# options and cat taking turns, round after round (ROUNDS, 15 unless set). Run from a release
# build (see README.md in this folder):
#   bench/cli.sh build-rel
set -euo pipefail
build=${1:-build-rel}
cli=$(realpath "$build/cli/scramble64-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# Whole lines only, so that the text ends with a whole character and --strict takes it.
{ yes 'Scramble 六十四 base64, café: the quick brown fox jumps over the lazy dog.' || true; } |
  head -c $((256 * 1024 * 1024)) | sed '$d' >"$work/text"
"$cli" encode "$work/text" >"$work/text.s64"
text_mb=$(($(stat -c %s "$work/text") / 1000000))
encoded_mb=$(($(stat -c %s "$work/text.s64") / 1000000))

hyperfine --warmup 2 --runs 10 --export-markdown "$work/table.md" \
  -n "scramble64-cli encode" "$cli encode $work/text > /dev/null" \
  -n "base64 -w 76" "base64 -w 76 $work/text > /dev/null" \
  -n "scramble64-cli decode" "$cli decode $work/text.s64 > /dev/null" \
  -n "base64 -d -i" "base64 -d -i $work/text.s64 > /dev/null" \
  -n "cat text" "cat $work/text > /dev/null" \
  -n "cat encoded text" "cat $work/text.s64 > /dev/null"
cat "$work/table.md"
# Each command's mean over the mean of cat of its own input.
awk -F'|' '{ gsub(/`| /, "", $2); split($3, mean, " "); means[$2] = mean[1] }
  END {
    printf "encode: %.2f× cat; decode: %.2f× cat of the encoded text\n",
      means["scramble64-cliencode"] / means["cattext"],
      means["scramble64-clidecode"] / means["catencodedtext"]
  }' "$work/table.md"
echo "encode input: $text_mb MB; decode input (76-column CR LF text): $encoded_mb MB"
for command in encode decode; do
  input=$work/text
  [ "$command" = decode ] && input=$work/text.s64
  /usr/bin/time -f "scramble64-cli $command: peak resident memory %M KiB" \
    "$cli" "$command" "$input" >/dev/null
done

# -w 0 and --strict beside the default, each at most 10 % slower. The variants take turns, round
# after round, so that a machine busy with other work slows them alike; each round's time is set
# against the default's in the same round, and the median of those ratios is the figure.
rounds=${ROUNDS:-15}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
variants=("encode" "-w 0 encode" "--strict encode" "decode" "--strict decode")
# cat of each input takes its turn in the same rounds: the cost of just reading it, measured
# under the same load as the commands set against it.
: >"$work/times"
for ((round = 0; round < rounds; round++)); do
  for variant in "${variants[@]}" "cat text" "cat encoded"; do
    input=$work/text
    [[ "$variant" == *decode || "$variant" == "cat encoded" ]] && input=$work/text.s64
    start=$(date +%s%N)
    if [[ "$variant" == cat* ]]; then
      cat "$input" >/dev/null
    else
      # shellcheck disable=SC2086  # the options are words
      "$cli" $variant "$input" >/dev/null
    fi
    echo "$round|$variant|$((($(date +%s%N) - start) / 1000))" >>"$work/times"
  done
done
# The rounds' times of one command, and the median of their ratios to another's in the same round.
summarize() {  # command, reference, label
  awk -F'|' -v variant="$1" -v reference="$2" -v label="$3" '
    $2 == reference { base[$1] = $3 }
    $2 == variant { time[$1] = $3; times[n++] = $3 }
    function median(values, count,    sorted, i, j, swap) {
      for (i = 0; i < count; i++) sorted[i] = values[i]
      for (i = 0; i < count; i++)
        for (j = i + 1; j < count; j++)
          if (sorted[j] < sorted[i]) { swap = sorted[i]; sorted[i] = sorted[j]; sorted[j] = swap }
      return count % 2 ? sorted[int(count / 2)] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2
    }
    END {
      for (round in time) ratios[m++] = time[round] / base[round]
      lo = hi = times[0]
      for (i = 1; i < n; i++) { if (times[i] < lo) lo = times[i]; if (times[i] > hi) hi = times[i] }
      lowest = ratios[0]
      for (i = 1; i < m; i++) if (ratios[i] < lowest) lowest = ratios[i]
      printf "| `%s` | %.1f ms | %.1f / %.1f ms | %.3f | %.3f |\n",
        label, median(times, n) / 1000, hi / 1000, lo / 1000, median(ratios, m), lowest
    }' "$work/times"
}
echo
echo "| command | median | slowest/fastest | median of the rounds' ratios to the default | lowest |"
echo "|---|---|---|---|---|"
for variant in "${variants[@]}"; do
  reference=encode
  [[ "$variant" == *decode ]] && reference=decode
  summarize "$variant" "$reference" "scramble64-cli $variant"
done
echo
echo "| command | median | slowest/fastest | median of the rounds' ratios to cat of its input | lowest |"
echo "|---|---|---|---|---|"
summarize encode "cat text" "scramble64-cli encode"
summarize decode "cat encoded" "scramble64-cli decode"
summarize "cat text" "cat text" "cat text"
summarize "cat encoded" "cat encoded" "cat encoded text"
echo "$rounds rounds; load average (1, 5, 15 min) before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
