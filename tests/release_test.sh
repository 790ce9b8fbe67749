#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# Everything that states the version agrees with the build's (CMake's project VERSION): the newest
# entry of CHANGELOG.md, the newest release of the AppStream metadata with the same date, the
# package file names in README.md, and the notes scripts/release gives a release tag.
#   release_test.sh SOURCE VERSION
set -euo pipefail
source=$1
version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

heading=$(grep -m 1 '^## ' "$source/CHANGELOG.md")
[[ $heading =~ ^##\ ([^ ]+)\ -\ ([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]] ||
  fail "CHANGELOG.md's newest heading is not \"## VERSION - YYYY-MM-DD\": $heading"
[ "${BASH_REMATCH[1]:-}" = "$version" ] ||
  fail "CHANGELOG.md's newest entry is ${BASH_REMATCH[1]:-none}, not $version"
date=${BASH_REMATCH[2]:-}

metainfo=$(grep -m 1 '<release ' "$source"/resources/*.metainfo.xml)
[[ $metainfo == *"version=\"$version\""* ]] ||
  fail "the metadata's newest release is not $version: $metainfo"
[[ $metainfo == *"date=\"$date\""* ]] ||
  fail "the metadata's newest release is not dated $date as in CHANGELOG.md: $metainfo"

while read -r name; do
  [[ $name == scramble64_${version}_* ]] || fail "README.md names $name, not version $version"
done < <(grep -oE 'scramble64_[^_ ]+_[a-z0-9]+\.deb' "$source/README.md")

notes=$("$source/scripts/release" notes) || fail "scripts/release notes failed"
[[ $notes == "- "* ]] || fail "scripts/release notes gives no list of changes: $notes"

[ "$failures" -eq 0 ] && echo "version $version of $date: stated alike everywhere"
exit $((failures > 0))
