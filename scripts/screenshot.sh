#!/usr/bin/env bash
# Renders the panel window on a virtual X display after a few clicks and saves it as
# build/panel.png: the window at its designed size, as it opens, with some buttons lit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANEL_BUILD_DIR:-$root/build}
bin="$build/bin"
out="$build/panel.png"
[[ -x "$bin/panelview" && -f "$bin/HC-2.bmp" ]] || { echo "Build first: make build"; exit 1; }

work=$(mktemp -d)
source "$root/scripts/panel_window.sh"
clean_up_on_exit "$work"
start_virtual_display "$work" 1280x1024x24

start_program_in "$work/panel" "$bin/HC-2.bmp" "$bin/panelview"
window=$(wait_for_window "$panel_caption")
[[ -n "$window" ]] || { echo "the panel window did not appear"; cat "$work/panel.stderr"; exit 1; }
sleep 0.5
window_geometry "$window"

# A few presses in the part of the panel that the window shows: one of each of three
# selectors, two stand-alone buttons.
for point in "499 114" "640 76" "225 118" "292 117" "505 380"; do
  read -r x y <<<"$point"
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  sleep 0.15
done
xdotool mousemove $((X + WIDTH + 40)) $((Y + 40))
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "Saved $out"
