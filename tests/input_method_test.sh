#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Types pinyin through IBus (libpinyin) and fcitx5 (pinyin) into both boxes of the window and into a
# QLineEdit beside them, and checks the boxes end each step as the line edit does: text, cursor and
# selection, and the candidate window at the same place against the cursor. Everything runs in a
# D-Bus session and home folder of its own, so the user's input method and its settings are never
# touched.
set -euo pipefail
program=$1

if [ -z "${INSIDE_SESSION:-}" ]; then
  for tool in ibus-daemon fcitx5 fcitx5-remote dbus-run-session xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
  done
  scratch=$(mktemp -d)
  # Services the session's bus started may still be writing their settings into it as they exit.
  remove_scratch() {
    local tries
    for ((tries = 0; tries < 50; tries++)); do
      rm -rf "$scratch" 2>/dev/null && return
      sleep 0.2
    done
    rm -rf "$scratch" || true
  }
  trap remove_scratch EXIT
  mkdir -p "$scratch"/{home,config,data,cache,runtime,texts}
  chmod 700 "$scratch/runtime"
  status=0
  HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
    XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime GSETTINGS_BACKEND=memory \
    INSIDE_SESSION=$scratch dbus-run-session -- "$0" "$@" || status=$?
  exit "$status"
fi
scratch=$INSIDE_SESSION
texts=$scratch/texts
# shellcheck source=window_manager.sh source-path=SCRIPTDIR
source "$(dirname "$0")/window_manager.sh"
# The window manager gives the keyboard to the window clicked, as on a desktop.
start_window_manager
trap 'kill "$window_manager" 2>/dev/null || true' EXIT
unset GTK_IM_MODULE XMODIFIERS QT_IM_MODULES
# A long text ending in a space, so that the text typed at its end starts a word of its own.
perl -CS -Mutf8 -e 'print substr("Base64 六十四 café " x 70000, 0, 1000000)' >"$texts/long"
printf 'abc def' >"$texts/short"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The visible window with this name. xdotool fails when a window closes while it walks the
# window tree, as the input method's own windows do around a start, so it is asked again.
find_window() {  # name
  local window tries
  for ((tries = 0; tries < 60; tries++)); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && echo "$window" && return
    sleep 0.5
  done
  echo "FAIL: no window '$1' showed" >&2
  exit 1
}

window_program=
start_window() {
  coproc window_program { "$program" "$texts"; }
  form=$(find_window 'Base64 和解密解密')
  line_window=$(find_window 'Qt line edit')
}
stop_window() {
  # Closing its input ends the program.
  local input=${window_program[1]}
  exec {input}>&-
  # shellcheck disable=SC2154  # set by coproc
  wait "$window_program_PID" 2>/dev/null || true
}
ask() {
  echo "$*" >&"${window_program[1]}"
  local answer
  # Qt's line edit may take minutes over a key in a long text; the answer waits for it.
  read -r -t 600 answer <&"${window_program[0]}"
  echo "$answer"
}

# Where each box is clicked: its window, and a point in it.
declare -A box_window box_y
place_boxes() {
  box_window=([src]=$form [dest]=$form [line]=$line_window)
  box_y=([src]=42 [dest]=90 [line]=42)
}
click_box() {  # box x
  xdotool windowactivate --sync "${box_window[$1]}" 2>/dev/null || true
  xdotool mousemove --sync --window "${box_window[$1]}" "$2" "${box_y[$1]}" click 1
  sleep 0.4
}
keys() { xdotool key --delay 60 "$@"; sleep 0.6; }
type_pinyin() { xdotool type --delay 80 "$1"; sleep 0.8; }

# One box's part of the state answer: cursor selection-start selection-length length x y w h path.
box_state() {  # box
  local words
  read -r -a words <<<"$(ask state)"
  local i
  for ((i = 0; i < ${#words[@]}; i += 10)); do
    if [ "${words[i]}" = "$1" ]; then
      echo "${words[*]:i+1:9}"
      return
    fi
  done
}
# The state as compared between the boxes: cursor, selection, length, and the text itself.
comparable_state() {  # box
  local state
  read -r -a state <<<"$(box_state "$1")"
  echo "${state[0]} ${state[1]} ${state[2]} ${state[3]} $(sha1sum <"${state[8]}" | cut -c1-12)"
}

# The box's state once it has taken what was typed: the line edit takes seconds a key in a long text,
# and the input method's commit comes back over D-Bus after the keys.
settled_state() {  # box
  local state previous='' tries
  for ((tries = 0; tries < 120; tries++)); do
    state=$(comparable_state "$1")
    [ "$state" = "$previous" ] && break
    previous=$state
    sleep 1
  done
  echo "$state"
}

# The visible windows other than the program's, for the candidate window to be told apart.
other_windows() {
  local windows tries
  # As in find_window, a walk that a closing window broke is made again.
  for ((tries = 0; tries < 50; tries++)); do
    windows=$(xdotool search --onlyvisible --name '' 2>/dev/null &&
      xdotool search --onlyvisible --class '' 2>/dev/null) && break
    sleep 0.1
  done
  sort -u <<<"$windows"
}
# The candidate window's top left corner less the cursor rectangle's bottom left, or "none".
candidate_offset() {  # box windows-before
  local state window
  read -r -a state <<<"$(box_state "$1")"
  for window in $(comm -13 <(echo "$2" | sort -u) <(other_windows | sort -u)); do
    [ "$window" = "$form" ] || [ "$window" = "$line_window" ] && continue
    local geometry x y
    geometry=$(xdotool getwindowgeometry --shell "$window")
    x=$(sed -n 's/^X=//p' <<<"$geometry")
    y=$(sed -n 's/^Y=//p' <<<"$geometry")
    echo "$((x - state[4])) $((y - state[5] - state[7]))"
    return
  done
  echo none
}

declare -A results
# The steps, each ending in a state to compare. Step names key the results.
run_steps() {  # box
  local box=$1 before
  click_box "$box" 200
  keys ctrl+a BackSpace

  before=$(other_windows)
  type_pinyin nihao
  results[$box,candidate]=$(candidate_offset "$box" "$before")
  keys space
  results[$box,commit]=$(comparable_state "$box")

  type_pinyin zhong
  keys Escape
  results[$box,escape]=$(comparable_state "$box")

  type_pinyin zhongg
  keys BackSpace space
  results[$box,backspace]=$(comparable_state "$box")

  type_pinyin wo
  click_box "$box" 8
  keys Escape
  results[$box,click]=$(comparable_state "$box")

  ask load "$box" "$texts/short" 7 >/dev/null
  keys shift+Left shift+Left shift+Left
  type_pinyin ni
  keys space
  results[$box,selection]=$(comparable_state "$box")

  ask load "$box" "$texts/long" 1000000 >/dev/null
  settled_state "$box" >/dev/null
  type_pinyin nihao
  keys space
  results[$box,long_end]=$(settled_state "$box")

  ask load "$box" "$texts/long" 500000 >/dev/null
  settled_state "$box" >/dev/null
  type_pinyin nihao
  keys space
  results[$box,long_middle]=$(settled_state "$box")
}

compare_boxes() {  # input-method
  local step box
  for step in candidate commit escape backspace click selection long_end long_middle; do
    echo "$1 $step: line ${results[line,$step]}, src ${results[src,$step]}, dest ${results[dest,$step]}"
    for box in src dest; do
      [ "${results[$box,$step]}" = "${results[line,$step]}" ] ||
        fail "$1, $step in $box: '${results[$box,$step]}', QLineEdit '${results[line,$step]}'"
    done
  done
  # The input method must really have composed: the committed text is two Chinese characters.
  local committed
  read -r -a committed <<<"${results[line,commit]}"
  if [ "${committed[0]}" != 2 ] || [ "${committed[3]}" != 2 ]; then
    fail "$1 committed no pinyin in QLineEdit: ${results[line,commit]}"
  fi
  [ "${results[line,candidate]}" != none ] || fail "$1 showed no candidate window"
}

use_libpinyin() {
  local tries
  for ((tries = 0; tries < 150; tries++)); do
    [ "$(ibus engine 2>/dev/null)" = libpinyin ] && return
    ibus engine libpinyin 2>/dev/null || true
    sleep 0.2
  done
  echo "FAIL: IBus did not start its libpinyin engine" >&2
  exit 1
}

with_ibus() {
  # The pinyin engine starts only once a configuration service answers; the in-memory one keeps
  # nothing on disk.
  ibus-daemon --panel=/usr/libexec/ibus-ui-gtk3 --config=/usr/libexec/ibus-memconf --replace &
  local ibus=$!
  use_libpinyin
  export QT_IM_MODULE=ibus
  start_window
  place_boxes
  sleep 1
  for box in line src dest; do
    # The engine is attached to the box that has the focus.
    click_box "$box" 200
    use_libpinyin
    run_steps "$box"
  done
  stop_window
  compare_boxes IBus
  ibus exit 2>/dev/null || kill "$ibus" 2>/dev/null || true
  wait "$ibus" 2>/dev/null || true
}

with_fcitx5() {
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
  cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'CONFIG'
[Behavior]
ShareInputState=All
CONFIG
  fcitx5 --disable=wayland,waylandim,notificationitem,kimpanel,clipboard >"$scratch/fcitx5.log" 2>&1 &
  local fcitx=$! tries
  for ((tries = 0; tries < 100; tries++)); do
    fcitx5-remote >/dev/null 2>&1 && break
    sleep 0.2
  done
  export QT_IM_MODULE=fcitx
  start_window
  place_boxes
  sleep 1
  # The pinyin engine loads its dictionaries at the first key it is given, and drops the keys that
  # come meanwhile: a first word composed and cancelled lets it load before the steps.
  click_box line 200
  fcitx5-remote -s pinyin
  type_pinyin ni
  sleep 5
  keys Escape ctrl+a BackSpace
  for box in line src dest; do
    click_box "$box" 200
    fcitx5-remote -s pinyin
    run_steps "$box"
  done
  stop_window
  compare_boxes fcitx5
  kill "$fcitx" 2>/dev/null || true
  wait "$fcitx" 2>/dev/null || true
}

with_ibus
with_fcitx5
[ "$failures" -eq 0 ] || exit 1
echo "both boxes behave as QLineEdit under IBus and fcitx5"
