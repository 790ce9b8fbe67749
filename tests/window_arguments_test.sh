#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Starts the real program with command lines that Qt would act on, or that mean nothing, and checks
# that each shows the same window as no arguments at all: caption, place, size, and picture (which
# shows the widget style and the layout direction).
set -euo pipefail
program=$1
# shellcheck source=window_manager.sh source-path=SCRIPTDIR
source "$(dirname "$0")/window_manager.sh"
start_window_manager
pid=
trap 'kill $pid "$window_manager" 2>/dev/null || true' EXIT

# One line saying what the window shows for the given arguments.
window_shown_with() {
  "$program" "$@" &
  pid=$!
  local window
  window=$(window_of_process "$pid")
  xdotool mousemove 0 0 windowfocus --sync "$window"
  # The focus goes to a button, so that no blinking text cursor is in the picture.
  xdotool key --window "$window" Tab Tab
  sleep 0.5
  local caption geometry picture
  caption=$(xdotool getwindowname "$window")
  geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left|Width|Height/ { printf "%s ", $NF }')
  picture=$(xwd -silent -id "$window" | tail -c $((402 * 156 * 4)) | md5sum | cut -d' ' -f1)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "caption '$caption', geometry $geometry, picture $picture"
}

expected=$(window_shown_with)
echo "no arguments: $expected"
failed=0
for arguments in '-qwindowtitle X' '-qwindowgeometry 300x300+0+0' '-style fusion' \
  '-style windows' '-reverse' 'unknown-word'; do
  # shellcheck disable=SC2086 # each entry is a list of words
  shown=$(window_shown_with $arguments)
  if [ "$shown" != "$expected" ]; then
    echo "FAIL: with $arguments: $shown" >&2
    failed=1
  else
    echo "same with $arguments"
  fi
done
exit "$failed"
