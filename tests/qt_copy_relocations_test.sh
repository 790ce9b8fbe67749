#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# No program copies Qt's data into itself: a Qt built with reduced relocations keeps using its
# own, so such a copy is never written and the program crashes at start. A packager's link-time
# optimisation under -pie makes such copies unless the link says -fPIC too.
#   qt_copy_relocations_test.sh READELF PROGRAM...
set -euo pipefail
readelf=$1
shift
status=0
for program in "$@"; do
  copies=$("$readelf" -rW "$program" | awk '$3 ~ /_COPY$/ && $5 ~ /@Qt_[0-9]/ { print "  " $5 }')
  if [ -n "$copies" ]; then
    echo "FAIL: $(basename "$program") copies Qt's data into itself:" >&2
    echo "$copies" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$# programs checked: none copies Qt's data"
exit "$status"
