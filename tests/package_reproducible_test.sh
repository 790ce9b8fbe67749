#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# The package is the same bytes when built again in another folder, later, in another time zone
# and locale and under another umask, every object compiled afresh rather than taken from the
# compiler cache. diffoscope, where it is installed, shows how two packages differ.
#   package_reproducible_test.sh ARCH FIRST_FOLDER SECOND_FOLDER
set -euo pipefail
arch=$1
first=$2
second=$3
source_tree=$(dirname "$(realpath "$0")")/..

rm -rf "$second"
(
  umask 002
  export TZ=Asia/Kathmandu LANG=C LC_ALL=C CCACHE_RECACHE=1
  "$source_tree/scripts/package" --no-install --arch "$arch" "$second" >/dev/null
)
one=$(echo "$first"/scramble64_*_"$arch".deb)
two=$(echo "$second"/scramble64_*_"$arch".deb)
[ "$(basename "$one")" = "$(basename "$two")" ] || { echo "FAIL: $one and $two" >&2; exit 1; }
if cmp "$one" "$two"; then
  echo "$(basename "$one"): the same $(stat -c %s "$one") bytes from $first and $second"
  exit 0
fi
echo "FAIL: $(basename "$one") differs between $first and $second" >&2
if command -v diffoscope >/dev/null; then
  diffoscope --text - "$one" "$two" | head -n 200 >&2 || true
else
  diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$two") >&2 || true
fi
exit 1
