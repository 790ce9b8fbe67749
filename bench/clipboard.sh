#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# The clipboard through the real window, side by side with xclip alone: a long mixed text is pasted
# into the source box, encoded, and the result copied out; the reference is the same two transfers
# between xclip processes. Run from a release build:
#   bench/clipboard.sh build-rel [characters...]
# SCRAMBLE64=path measures another build of the window against the same xclip transfers.
set -euo pipefail
build=${1:-build-rel}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(16777216)
runs=${RUNS:-3}
cd "$(dirname "$0")/.."

if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "${sizes[@]}"
fi

work=$(mktemp -d)
export LC_ALL=C.UTF-8
"${SCRAMBLE64:-$build/app/scramble64}" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Base64 和解密解密' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.5

click() { xdotool mousemove --sync --window "$window" "$1" "$2" click 1; }
now() { date +%s.%N; }
# The window offers text/plain among its targets and xclip does not, so this tells when the
# window has taken the clipboard over; while the window is busy the request simply waits for it.
# `xclip -i` drops a request that comes while it hands a long text over in pieces (the paste), so
# a request that stays unanswered is given up after a second and asked again.
wait_for_window_owner() {
  until timeout 1 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx text/plain; do
    sleep 0.005
  done
}

through_window() {
  local text=$1 out=$2 start
  start=$(now)
  xclip -i -selection clipboard <"$text"
  click 200 42
  xdotool key --window "$window" ctrl+a ctrl+v
  click 151 131
  click 200 90
  xdotool key --window "$window" ctrl+a ctrl+c
  wait_for_window_owner
  timeout 60 xclip -o -selection clipboard >"$out"
  echo "$(now) - $start" | bc
}

between_xclips() {
  local text=$1 encoded=$2 start
  start=$(now)
  xclip -i -selection clipboard <"$text"
  timeout 60 xclip -o -selection clipboard >/dev/null
  xclip -i -selection clipboard <"$encoded"
  timeout 60 xclip -o -selection clipboard >/dev/null
  echo "$(now) - $start" | bc
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

for size in "${sizes[@]}"; do
  # ASCII, Latin, CJK, a combining mark and an emoji, as a pasted document might mix them.
  perl -CS -Mutf8 -e 'my $unit = "Scramble 六十四 Base64, café e\x{301} 😀. ";
    print substr($unit x ($ARGV[0] / length($unit) + 1), 0, $ARGV[0])' "$size" >"$work/text"
  "$build/cli/scramble64-cli" encode <"$work/text" >"$work/expected" 2>/dev/null || true
  : >"$work/ours"
  : >"$work/xclip"
  for ((i = 0; i < runs; i++)); do
    through_window "$work/text" "$work/copied" >>"$work/ours"
    between_xclips "$work/text" "$work/copied" >>"$work/xclip"
  done
  # The window leaves out the line break the command-line tool ends its output with.
  if [ -s "$work/expected" ] && ! head -c -2 "$work/expected" | cmp -s - "$work/copied"; then
    echo "warning: the copied result differs from scramble64-cli's" >&2
  fi
  ours=$(median <"$work/ours")
  xclips=$(median <"$work/xclip")
  printf '%s characters, median of %s runs: window %.2f s, two xclip transfers %.2f s, beyond %.2f s\n' \
    "$size" "$runs" "$ours" "$xclips" "$(echo "$ours - $xclips" | bc)"
done
