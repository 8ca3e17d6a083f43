#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that everything a user needs is there,
# and that the desktop entry starts the installed program in the folder of its picture.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
expect_file() {
  if [[ -s "$prefix/$1" ]]; then echo "ok   $1"; else echo "FAIL $1 is missing"; failures=$((failures + 1)); fi
}
expect_line() {
  if grep -qxF "$1" "$prefix/share/applications/panelview.desktop"; then
    echo "ok   $1"
  else
    echo "FAIL the desktop entry has no line $1"
    failures=$((failures + 1))
  fi
}
expect_file bin/panelview
expect_file bin/switchdump
expect_file share/panelview/HC-2.bmp
expect_file share/pixmaps/panelview.xpm
expect_file share/applications/panelview.desktop
expect_line "Exec=\"$prefix/bin/panelview\""
expect_line "Path=$prefix/share/panelview"
expect_line "Icon=$prefix/share/pixmaps/panelview.xpm"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/panelview.desktop" || failures=$((failures + 1))
fi
[[ $failures -eq 0 ]]
