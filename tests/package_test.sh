#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine as a user would, starts the installed
# program in a virtual display until its window shows, and removes the package again.
set -euo pipefail
build=$1
caption='Base64 和解密解密'
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

cd "$build"
rm -f scramble64_*.deb
cpack -G DEB >/dev/null
package=$(realpath scramble64_*.deb)
echo "package: $package"
dpkg-deb -f "$package" Package Version Depends

trap '"${sudo[@]}" apt-get remove -y -qq scramble64 >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$package" >/dev/null

for file in /usr/bin/scramble64 /usr/bin/scramble64-cli \
            /usr/share/applications/org.scramble64.scramble64.desktop \
            /usr/share/metainfo/org.scramble64.scramble64.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/org.scramble64.scramble64.svg \
            /usr/share/icons/hicolor/48x48/apps/org.scramble64.scramble64.png; do
  [ -e "$file" ] || { echo "FAIL: the package did not install $file" >&2; exit 1; }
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
