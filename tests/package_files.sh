# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Sourced by the package tests: every file the package must install, on every processor.
package_files=(
  /usr/bin/scramble64 /usr/bin/scramble64-cli
  /usr/share/applications/org.scramble64.scramble64.desktop
  /usr/share/metainfo/org.scramble64.scramble64.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/org.scramble64.scramble64.svg
  /usr/share/icons/hicolor/48x48/apps/org.scramble64.scramble64.png
  /usr/share/doc/scramble64/copyright /usr/share/doc/scramble64/changelog.gz
  /usr/share/man/man1/scramble64.1.gz /usr/share/man/man1/scramble64-cli.1.gz
  /usr/share/bash-completion/completions/scramble64-cli
  /usr/share/zsh/vendor-completions/_scramble64-cli
  /usr/share/fish/vendor_completions.d/scramble64-cli.fish
)
