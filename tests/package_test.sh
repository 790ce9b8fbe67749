#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Installs the Debian package built in the given folder into this machine as a user would, starts
# the installed program in a virtual display until its window shows, and removes the package again.
# A scramble64 package the user installed is never replaced: then the test is skipped, except in CI.
set -euo pipefail
build=$1
caption='Base64 和解密解密'
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

if dpkg-query -W -f='${Status}' scramble64 2>/dev/null | grep -q 'install ok installed' &&
  [ "${CI:-}" != true ]; then
  echo "SKIP: scramble64 is installed on this machine; the test would replace it, then remove it"
  exit 77
fi

package=$(realpath "$build"/scramble64_*.deb)
echo "package: $package"
dpkg-deb -f "$package" Package Version Depends
dpkg-deb -c "$package" | awk '$6 !~ /\/$/ { print "  " $6 }'

trap '"${sudo[@]}" apt-get remove -y -qq scramble64 >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$package" >/dev/null

installed=$(dpkg-query -L scramble64)
source "$(dirname "$0")/package_files.sh"
for file in "${package_files[@]}"; do
  grep -qxF "$file" <<<"$installed" || { echo "FAIL: the package lacks $file" >&2; exit 1; }
done
[ "$(command -v scramble64)" = /usr/bin/scramble64 ]
[ "$(printf A | scramble64-cli encode)" = "$(printf 'Yg==\r\n')" ]

# The desktop entry's own Exec line is what starts it.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.scramble64.scramble64.desktop)
xvfb-run -a env -u QT_QPA_PLATFORM bash -c '
  set -euo pipefail
  cd /
  '"$exec_line"' & program=$!
  trap "kill $program 2>/dev/null || true" EXIT
  timeout 30 xdotool search --sync --onlyvisible --name "$0" >/dev/null
  kill -0 "$program"
' "$caption"
echo "the installed program showed its window"
