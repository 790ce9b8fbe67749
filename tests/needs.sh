#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# Runs a test's command where every tool it needs is installed, and otherwise skips the test with
# status 77 (the tests' SKIP_RETURN_CODE), naming what is missing. A name with a slash is a file.
#   needs.sh TOOL... -- COMMAND [ARGUMENT...]
set -euo pipefail
missing=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
    */*) [ -e "$1" ] || missing+=("$1") ;;
    *) command -v "$1" >/dev/null || missing+=("$1") ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "usage: needs.sh TOOL... -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: not installed: ${missing[*]}"
  exit 77
fi
exec "$@"
