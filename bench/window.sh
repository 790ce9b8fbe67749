#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Start-up time and peak memory of the window, side by side with a bare Qt window holding the same
# controls, under one virtual X display; then the click-to-repaint benchmark. Run from a release
# build: cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCRAMBLE64_BUILD_BENCH=ON
set -euo pipefail
build=${1:-build-rel}
runs=${RUNS:-15}
cd "$(dirname "$0")/.."

if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# In a Chinese locale, so that the window loads Qt's translations as a user's would; built into the
# build tree, the system's locales are left alone.
locales=$build/bench-locales
mkdir -p "$locales"
[ -d "$locales/zh_CN.UTF-8" ] || localedef -c -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8"
in_locale=(env LOCPATH="$locales" LC_ALL=zh_CN.UTF-8)

# Milliseconds from exec to the window mapped, and the peak resident set once it is up.
measure() { "${in_locale[@]}" "$build/bench/time_to_window" "$@" 2>/dev/null; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A startup memory
for name in scramble64 bare; do : >"/tmp/bench-$name"; done
for ((i = 0; i < runs; i++)); do
  measure "$build/app/scramble64" >>/tmp/bench-scramble64
  measure "$build/bench/bare_window" >>/tmp/bench-bare
done
for name in scramble64 bare; do
  startup[$name]=$(cut -d' ' -f1 "/tmp/bench-$name" | median)
  memory[$name]=$(cut -d' ' -f2 "/tmp/bench-$name" | median)
done
echo "start to window shown, median of $runs runs (ms): scramble64 ${startup[scramble64]}," \
     "bare Qt window ${startup[bare]}"
echo "peak resident memory, median (KiB): scramble64 ${memory[scramble64]}," \
     "bare Qt window ${memory[bare]}"
"$build/bench/window_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
