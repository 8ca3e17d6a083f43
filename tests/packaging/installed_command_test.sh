#!/usr/bin/env bash
# The installed command `panelview` starts the program in the current folder when that holds
# an "HC-2.bmp" of the user's own, and in the folder of the bundled picture when it does not;
# the command and the desktop entry work whatever characters the installation prefix holds.
# First with a stand-in for the program that reports where it was started (every case, cheap),
# then with the real program on a virtual X display, reading the picture from a screenshot.
#   installed_command_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/../checks.sh"
need_tools Xvfb xdotool import convert desktop-file-validate gio
scratch=$(mktemp -d)
source "$(dirname "$0")/../../scripts/virtual_display.sh"
clean_up_on_exit "$scratch"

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
mv "$program.real" "$program"

# The real program: the bundled panel from an empty folder, the user's own picture from theirs.
start_virtual_display "$scratch" 1600x1200x24
# The pixel of the shown picture at (x, y) of the window's client area, as "r,g,b".
picture_pixel() {
  local window=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  sleep 0.4
  import -window root "$scratch/shot.png"
  convert "$scratch/shot.png" -format "%[fx:int(255*p{$((X + x)),$((Y + y))}.r)],%[fx:int(255*p{$((X + x)),$((Y + y))}.g)],%[fx:int(255*p{$((X + x)),$((Y + y))}.b)]" info:
}
convert -size 80x60 xc:'rgb(0,0,255)' -type Palette BMP3:"$scratch/own/HC-2.bmp"
bundled_pixel=$(convert "$bundled/HC-2.bmp" -format '%[fx:int(255*p{5,5}.r)],%[fx:int(255*p{5,5}.g)],%[fx:int(255*p{5,5}.b)]' info:)
[[ "$bundled_pixel" != 0,0,255 ]] || { echo "the two pictures cannot be told apart at (5, 5)"; exit 1; }
for row in "empty|$bundled_pixel|the bundled picture" "own|0,0,255|the user's own picture"; do
  IFS='|' read -r folder expected what <<<"$row"
  (cd "$scratch/$folder" && exec "$prefix/bin/panelview") >"$scratch/console.txt" 2>"$scratch/qt_messages.txt" &
  panel_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Yamaha Electone HC-2$' | head -n1 || true)
  box=$(xdotool search --onlyvisible --name '^panelview$' 2>/dev/null | head -n1 || true)
  check "from $folder: the window opens without an error box" "${window:+window}|$box" "window|"
  if [[ -n "$window" ]]; then
    check "from $folder: it shows $what" "$(picture_pixel "$window" 5 5)" "$expected"
    close_program "$window"
    check "from $folder: closing the window ends it" "$panel_status" 0
  else
    stop_program
  fi
  # Qt may say things on standard error; the program itself writes nothing.
  check "from $folder: nothing on standard output" "$(cat "$scratch/console.txt")" ""
done
finish_checks
