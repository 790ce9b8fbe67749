#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Checks the Debian package built in the given folder without installing it, so that a package
# for another processor is checked too: it holds every file, its programs are for ARCH, and its
# control fields name ARCH, the build's VERSION and the libraries the programs link, as
# dpkg-shlibdeps found them.
#   package_contents_test.sh FOLDER ARCH VERSION
set -euo pipefail
build=$1
arch=$2
version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

packages=("$build"/scramble64_*_"$arch".deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] ||
  fail "not one scramble64 package for $arch in $build: ${packages[*]}"
package=${packages[0]}
field() { dpkg-deb -f "$package" "$1"; }

[ "$(field Package)" = scramble64 ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), not $arch"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(basename "$package")" = "scramble64_$(field Version)_$arch.deb" ] ||
  fail "the file name $(basename "$package") is not the package's version and processor"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"

# Each dependency as a line, alternatives kept together.
depends=$(field Depends | sed 's/, /\n/g')
echo "Depends:"
sed 's/^/  /' <<<"$depends"
dependency() { awk -v name="$1" '$1 == name || $1 == name ":" arch' arch="$arch" <<<"$depends"; }
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1 libwayland-client0; do
  [ -n "$(dependency "$library")" ] || fail "Depends lacks $library"
done
# With the lowest version whose symbols the programs need, from the libraries' symbols files.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ $(dependency "$library") == *"(>= "*")" ]] || fail "Depends names $library without a version"
done
grep -qxF 'fonts-wqy-microhei | fonts-noto-cjk' <<<"$depends" || fail "Depends lacks a CJK font"

contents=$(dpkg-deb -c "$package" | awk '{ print substr($6, 2) }')
source "$(dirname "$0")/package_files.sh"
for file in "${package_files[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done

case $arch in
  amd64) machine='x86-64' ;;
  arm64) machine='ARM aarch64' ;;
  *) fail "no machine name known for $arch" ;;
esac
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
for program in "$unpacked"/usr/bin/*; do
  description=$(file -b "$program")
  [[ $description == *"ELF 64-bit"*"$machine"* ]] ||
    fail "$(basename "$program") is not a program for $arch: $description"
  [[ $description == *stripped* && $description != *"not stripped"* ]] ||
    fail "$(basename "$program") is not stripped: $description"
done
echo "$(basename "$package"): ${#package_files[@]} files checked, programs for $machine"
