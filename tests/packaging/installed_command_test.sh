#!/usr/bin/env bash
# The installed command `panelview` starts the program in the current folder when that holds
# an "HC-2.bmp" of the user's own, and in the folder of the bundled picture when it does not;
# the command and the desktop entry work whatever characters the installation prefix holds;
# the command answers --help and --version itself.
# First with a stand-in for the program that reports where it was started (every case, cheap),
# then with the real program on a virtual X display, reading the picture from a screenshot.
#   installed_command_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test import convert desktop-file-validate gio

# Prefixes that a shell, or a desktop entry's reader, takes apart unless the launcher and the
# entry quote the paths they name. The last holds them all, and the rest of the test uses it.
prefixes=("with space" "o'neil" 'cost $HOME' 'say "hi"' 'back`tick`' "all: ' \$x \"q\" \`b\` ;&<>*?#()~")
entry=share/applications/io.github.panelview.panelview.desktop
for i in "${!prefixes[@]}"; do
  name=${prefixes[$i]}
  prefix="$scratch/prefix-$i/$name"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  program="$prefix/libexec/panelview/panelview"
  bundled="$prefix/share/panelview"
  # The stand-in prints its folder and arguments and ends with status 7.
  mv "$program" "$program.real"
  printf '#!/bin/sh\necho "$PWD|$*"\nexit 7\n' >"$program"
  chmod +x "$program"

  status=0
  output=$(cd / && "$prefix/bin/panelview" one "two words") || status=$?
  check "prefix $name: the command starts the program in the bundled folder" "$output $status" "$bundled|one two words 7"
  check "prefix $name: desktop-file-validate accepts the entry" "$(desktop-file-validate "$prefix/$entry" 2>&1)" ""
  # GLib's reader of desktop entries: the entry's Exec and Path as a desktop runs them.
  check "prefix $name: the desktop entry starts the command in the bundled folder" \
    "$(cd / && gio launch "$prefix/$entry" 2>&1)" "$bundled|"
done

mkdir -p "$scratch/empty" "$scratch/own" "$scratch/linked" "$scratch/folder/HC-2.bmp" "$scratch/bin"
touch "$scratch/own/HC-2.bmp" "$scratch/empty/hc-2.bmp"
ln -s "$scratch/nowhere.bmp" "$scratch/linked/HC-2.bmp"
ln -s "$prefix/bin/panelview" "$scratch/bin/panelview"
# What the folder holds | the folder | the command typed | the folder the program starts in.
# The empty folder holds a lower-case "hc-2.bmp", which is not the picture: the program
# matches the name exactly.
cases=(
  "no picture|empty|$prefix/bin/panelview|$bundled"
  "a picture|own|$prefix/bin/panelview|$scratch/own"
  "a dangling link named HC-2.bmp|linked|$prefix/bin/panelview|$scratch/linked"
  "a folder named HC-2.bmp|folder|$prefix/bin/panelview|$scratch/folder"
  "no picture, command through a link|empty|$scratch/bin/panelview|$bundled"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what folder command expected <<<"$row"
  status=0
  output=$(cd "$scratch/$folder" && "$command" one "two words") || status=$?
  check "$what: the folder it starts in" "${output%%|*}" "$expected"
  check "$what: arguments and status handed on" "${output#*|} $status" "one two words 7"
done
# --help and --version are the command's own: their text on standard output and status 0,
# whatever follows them, and the program does not start. After another argument, either is
# the program's, which ignores it. What the command is given | its first line of output.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
answers=(
  "--help|Usage: panelview [--help | --version]"
  "--help extra|Usage: panelview [--help | --version]"
  "--version|panelview $version"
  "one --version|$bundled|one --version"
)
for row in "${answers[@]}"; do
  IFS='|' read -r words first <<<"$row"
  read -r -a arguments <<<"$words"
  status=0
  output=$(cd "$scratch/empty" && "$prefix/bin/panelview" "${arguments[@]}" 2>"$scratch/errors") || status=$?
  expected_status=0
  [[ "$first" != "$bundled|"* ]] || expected_status=7
  check "panelview $words: the first line" "$(head -n1 <<<"$output")" "$first"
  check "panelview $words: status" "$status" "$expected_status"
  check "panelview $words: nothing on standard error" "$(cat "$scratch/errors")" ""
done
check "the help names the manual page" "$(grep -c 'panelview(1)' <<<"$(cd / && "$prefix/bin/panelview" --help)")" "1"
mv "$program.real" "$program"

# The real program: the bundled panel from an empty folder, the user's own picture from theirs.
start_virtual_display "$scratch" 1600x1200x24
# The pixel of the shown picture at (x, y) of the window's client area, as "r,g,b", once it
# shows EXPECTED or the wait for it has ended.
picture_pixel() {  # picture_pixel WINDOW X Y EXPECTED
  window_geometry "$1"
  origin_x=$X origin_y=$Y
  wait_for_pixel "$2" "$3" "$4"
  pixel "$2" "$3"
}
convert -size 80x60 xc:'rgb(0,0,255)' -type Palette BMP3:"$scratch/own/HC-2.bmp"
bundled_pixel=$(image_colours "$bundled/HC-2.bmp" 5 5)
[[ "$bundled_pixel" != 0,0,255 ]] || { echo "the two pictures cannot be told apart at (5, 5)"; exit 1; }
for row in "empty|$bundled_pixel|the bundled picture" "own|0,0,255|the user's own picture"; do
  IFS='|' read -r folder expected what <<<"$row"
  start_program_in "$scratch/$folder" "" "$prefix/bin/panelview"
  window=$(wait_for_window "$panel_caption")
  box=$(visible_window "$box_caption")
  check "from $folder: the window opens without an error box" "${window:+window}|$box" "window|"
  if [[ -n "$window" ]]; then
    check "from $folder: it shows $what" "$(picture_pixel "$window" 5 5 "$expected")" "$expected"
  fi
  close_window_and_check "from $folder: closing the window ends it" "$window"
  # Qt may say things on standard error; the program itself writes nothing.
  check "from $folder: nothing on standard output" "$(cat "$scratch/$folder.stdout")" ""
done
finish_checks
