#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that everything a user needs is there:
# the command, the program behind it, the picture, the icon at every size of the desktop theme,
# the licence, and a desktop entry and AppStream metadata that their validators accept.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/../../scripts/panel_window.sh"  # image_colours_with_alpha
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=io.github.panelview.panelview
desktop_entry=share/applications/$id.desktop
metadata=share/metainfo/$id.metainfo.xml
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
expect_file() {
  if [[ -s "$prefix/$1" ]]; then echo "ok   $1"; else fail "$1 is missing"; fi
}
expect_executable() {
  if [[ -x "$prefix/$1" && -f "$prefix/$1" ]]; then echo "ok   $1 (executable)"; else fail "$1 is not an executable file"; fi
}
expect_line() {
  if grep -qxF "$1" "$prefix/$desktop_entry"; then echo "ok   $1"; else fail "the desktop entry has no line $1"; fi
}

expect_executable bin/panelview
expect_executable libexec/panelview/panelview
expect_executable bin/switchdump
expect_file share/panelview/HC-2.bmp
expect_file share/doc/panelview/copyright
expect_file share/doc/panelview/changelog.gz
expect_file "$desktop_entry"
expect_file "$metadata"
for size in 16 32 48 64 128 256; do
  icon=share/icons/hicolor/${size}x$size/apps/panelview.png
  if [[ ! -s "$prefix/$icon" ]]; then
    fail "$icon is missing"
  elif [[ "$(identify -format '%m %wx%h %[channels]' "$prefix/$icon" 2>&1)" != "PNG ${size}x$size srgba" ]]; then
    fail "$icon: $(identify -format '%m %wx%h %[channels]' "$prefix/$icon" 2>&1)"
  else
    echo "ok   $icon (${size}x$size with alpha)"
  fi
done
# The files hold the drawing: colours in the right channels, the see-through corner, and the
# larger sizes its pixels repeated (sampled back to 32 x 32 they are the 32-pixel file).
theme="$prefix/share/icons/hicolor"
[[ "$(image_colours_with_alpha "$theme/32x32/apps/panelview.png" 0 0)" == 0,0,0,0 ]] || fail "the 32-pixel icon's corner is not see-through"
[[ "$(image_colours_with_alpha "$theme/32x32/apps/panelview.png" 2 2)" == 14,15,18,255 ]] || fail "the 32-pixel icon's frame colour"
[[ "$(image_colours_with_alpha "$theme/32x32/apps/panelview.png" 11 6)" == 240,48,40,255 ]] || fail "the 32-pixel icon's lit lamp"
reference=$(convert "$theme/32x32/apps/panelview.png" rgba:- | md5sum)
for size in 64 128 256; do
  [[ "$(convert "$theme/${size}x$size/apps/panelview.png" -sample 32x32 rgba:- | md5sum)" == "$reference" ]] ||
    fail "the $size-pixel icon is not the drawing's pixels repeated"
done
# Nothing else in the theme: a size that the build drew by mistake would be installed too.
extra=$(cd "$prefix/share/icons/hicolor" && find . -type f | grep -vxE '\./(16|32|48|64|128|256)x\1/apps/panelview\.png' || true)
[[ -z "$extra" ]] || fail "unexpected files in the icon theme: $extra"

expect_line "Exec=\"$prefix/bin/panelview\""
expect_line "Path=$prefix/share/panelview"
expect_line "Icon=panelview"
# The menu names the program; what it shows is the generic name, the comment and the summary.
expect_line "Name=panelview"
expect_line "GenericName=Yamaha Electone HC-2 control panel"
grep -q '^  <name>panelview</name>$' "$prefix/$metadata" || fail "the metadata's name is not panelview"
grep -q '^  <summary>[^<]*Yamaha Electone HC-2[^<]*</summary>$' "$prefix/$metadata" ||
  fail "the metadata's summary does not say what it shows"
# The description names each kind of section whose buttons light.
for kind in "on/off buttons" "stays lit when pressed again" "goes out when pressed again" "Shift keeps a" \
  "momentary button" "up/down counter"; do
  tr -s ' \n' ' ' <"$prefix/$metadata" | grep -qF "$kind" || fail "the metadata's description leaves out: $kind"
done
# The manual gives the installed picture's path under this prefix, the options and the exit
# statuses.
manual=$(gzip -dc "$prefix/share/man/man1/panelview.1.gz")
grep -qxF ".I \"${prefix//-/\\-}/share/panelview/HC\\-2.bmp\"" <<<"$manual" || fail "the manual's FILES do not name $prefix"
grep -qx '\.SH EXIT STATUS' <<<"$manual" || fail "the manual has no EXIT STATUS section"
# The options that the command answers itself.
for option in help version; do
  grep -qx "\.B \\\\-\\\\-$option" <<<"$manual" || fail "the manual's OPTIONS do not name --$option"
done
# The menu files it under Education and Music (it makes no sound), and software centres alike.
expect_line "Categories=Education;Music;"
[[ "$(grep -o '<category>[^<]*' "$prefix/$metadata" | sed 's/<category>//' | tr '\n' ';')" == "Education;Music;" ]] ||
  fail "the metadata's categories are not the desktop entry's"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metadata" ||
  fail "the metadata does not launch $id.desktop"
grep -q '<project_license>MIT</project_license>' "$prefix/$metadata" || fail "the metadata names no MIT licence"
grep -q '^Copyright (c) 2026 the panelview authors$' "$(dirname "$0")/../../LICENSE" || fail "LICENSE names no copyright"

# The validators: any remark at all fails the test, not only errors.
if output=$(desktop-file-validate "$prefix/$desktop_entry" 2>&1) && [[ -z "$output" ]]; then
  echo "ok   desktop-file-validate"
else
  fail "desktop-file-validate: $output"
fi
if output=$(appstreamcli validate --no-net --pedantic "$prefix/$metadata" 2>&1) && ! grep -qE '^[EWIP]: ' <<<"$output"; then
  echo "ok   appstreamcli validate --pedantic"
else
  fail "appstreamcli validate: $output"
fi
# The tree as a software centre reads it: the metadata with its desktop entry and icons.
if output=$(appstreamcli validate-tree --no-net --pedantic "$prefix" 2>&1) && ! grep -qE '^[EWIP]: ' <<<"$output"; then
  echo "ok   appstreamcli validate-tree --pedantic"
else
  fail "appstreamcli validate-tree: $output"
fi
[[ $failures -eq 0 ]]
