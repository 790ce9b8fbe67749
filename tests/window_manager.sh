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
  local attempt
  for attempt in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then return 0; fi
    sleep 0.05
  done
  echo "FAIL: the window manager did not start" >&2
  return 1
}

# The process's visible top-level window, once it is shown.
window_of_process() {
  timeout 30 xdotool search --sync --onlyvisible --pid "$1" | head -n 1
}
