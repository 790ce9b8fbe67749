#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# The built manual pages render without a warning from man, and the command line's page names
# every option that scramble64-cli --help prints.
set -euo pipefail
cli=$1
pages=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8

render() {
  # Wide enough that no option is broken across lines; the dashes as typed.
  MANWIDTH=${2:-80} man -E UTF-8 --warnings -l "$1" | col -bx | sed 's/‐/-/g; s/−/-/g'
}

shopt -s nullglob
rendered_pages=("$pages"/*.1.gz)
[ ${#rendered_pages[@]} -gt 0 ] || fail "no manual page in $pages"
for page in "${rendered_pages[@]}"; do
  warnings=$(render "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

cli_page=$pages/scramble64-cli.1.gz
text=$(render "$cli_page" 200)
grep -q "^NAME" <<<"$text" || fail "scramble64-cli(1) has no NAME section"
# Each option of --help's option lines: "  -c, --code-page=CP   description".
options=$("$cli" --help | sed -nE 's/^ +(-[^ ,]+(, -[^ ,]+)*)( .*)?$/\1/p' | tr ',' '\n' |
  sed -E 's/^ +//; s/[=[].*//')
[ -n "$options" ] || fail "--help shows no options"
for option in $options; do
  grep -qE -- "(^|[^[:alnum:]-])${option}([^[:alnum:]-]|$)" <<<"$text" ||
    fail "scramble64-cli(1) does not document $option"
done

[ "$failures" -eq 0 ] && echo "manual pages: all checks passed"
exit $((failures > 0))
