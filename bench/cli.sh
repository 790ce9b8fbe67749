#!/usr/bin/env bash
# scramble64-cli against coreutils base64 on one 256 MiB text, side by side in one hyperfine run,
# and the tool's peak memory. Run from a release build (see README.md in this folder):
#   bench/cli.sh build-rel
set -euo pipefail
build=${1:-build-rel}
cli=$(realpath "$build/cli/scramble64-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

{ yes 'Scramble 六十四 base64, café: the quick brown fox jumps over the lazy dog.' || true; } |
  head -c $((256 * 1024 * 1024)) >"$work/text"
"$cli" encode "$work/text" >"$work/text.s64"
text_mb=$(($(stat -c %s "$work/text") / 1000000))
encoded_mb=$(($(stat -c %s "$work/text.s64") / 1000000))

hyperfine --warmup 2 --runs 10 --export-markdown "$work/table.md" \
  -n "scramble64-cli encode" "$cli encode $work/text > /dev/null" \
  -n "base64 -w 76" "base64 -w 76 $work/text > /dev/null" \
  -n "scramble64-cli decode" "$cli decode $work/text.s64 > /dev/null" \
  -n "base64 -d -i" "base64 -d -i $work/text.s64 > /dev/null"
cat "$work/table.md"
echo "encode input: $text_mb MB; decode input (76-column CR LF text): $encoded_mb MB"
for command in encode decode; do
  input=$work/text
  [ "$command" = decode ] && input=$work/text.s64
  /usr/bin/time -f "scramble64-cli $command: peak resident memory %M KiB" \
    "$cli" "$command" "$input" >/dev/null
done
