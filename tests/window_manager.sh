# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Sourced by the tests that drive the real program in an X display: a desktop has a window manager
# that frames windows, so the tests run under one (Openbox).

# Starts the window manager, sets $window_manager to its process id, and returns once it manages the
# display.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  # shellcheck disable=SC2034 # for the sourcing script to stop it
  window_manager=$!
  # A loaded machine (a build running beside the tests) can keep it from starting for many seconds.
  local attempt
  for attempt in $(seq 1200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then return 0; fi
    if ! kill -0 "$window_manager" 2>/dev/null; then
      echo "FAIL: the window manager ended at start" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "FAIL: the window manager did not start" >&2
  return 1
}

# The process's visible top-level window, once it is shown.
window_of_process() {
  timeout 30 xdotool search --sync --onlyvisible --pid "$1" | head -n 1
}

# The top-level window the window manager framed the given window in: its ancestor just below the
# root.
frame_of() {
  local window=$1 tree parent
  while :; do
    tree=$(xwininfo -children -id "$window")
    parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    grep -q '^ *Parent window id: .*(the root window)' <<<"$tree" && break
    window=$parent
  done
  echo "$window"
}

# "x y width height" of a window on the screen, borders included.
outer_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } /Border width/ { b = $NF }
    END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}

# The window has a frame, the frame's centre is within a pixel of the screen's, and the client area
# has the designed size. The window manager may still be placing the window when it first shows.
check_centred_with_frame() {
  local window=$1 frame screen_width screen_height x y width height client_size attempt
  frame=$(frame_of "$window")
  if [ "$frame" = "$window" ]; then
    echo "FAIL: the window manager put no frame around the window" >&2
    return 1
  fi
  read -r screen_width screen_height < <(xdotool getdisplaygeometry)
  for attempt in $(seq 50); do
    [ "$attempt" -gt 1 ] && sleep 0.1
    read -r x y width height < <(outer_geometry "$frame")
    # Twice the distance between the centres, to stay in whole numbers.
    local off_x=$((2 * x + width - screen_width)) off_y=$((2 * y + height - screen_height))
    [ "${off_x#-}" -le 2 ] && [ "${off_y#-}" -le 2 ] && break
  done
  echo "frame ${width}x${height}+${x}+${y} on a ${screen_width}x${screen_height} screen"
  if [ "${off_x#-}" -gt 2 ] || [ "${off_y#-}" -gt 2 ]; then
    echo "FAIL: the frame's centre is not the screen's" >&2
    return 1
  fi
  client_size=$(xwininfo -id "$window" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }')
  if [ "$client_size" != 402x156 ]; then
    echo "FAIL: the client area is $client_size, not 402x156" >&2
    return 1
  fi
}
