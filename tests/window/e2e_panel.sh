#!/usr/bin/env bash
# Runs the built panel program as a user would, on a virtual X display of its own, through the
# scenario that the Windows program runs under Wine too (tests/end_to_end_scenario.sh): once in
# a folder without the picture, then in a folder that holds it, clicked with xdotool and read
# back from screenshots taken with ImageMagick's `import`. What only X tells is read here: the
# window's place, size and icon.
#   e2e_panel.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
here=$(dirname "$0")
source "$here/../window_helpers.sh"
source "$here/../end_to_end_scenario.sh"
begin_window_test xprop import convert
start_virtual_display "$scratch" 2048x1536x24

start_panel() { start_program_in "$1" "$2" "$program"; }
check_error_box() { :; }  # its text is Qt's to lay out; the box's caption is checked

check_opened_window() {
  # The 32 x 32 drawing itself, and larger renderings for docks on dense screens.
  local icons
  icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  check "the window carries the 32 x 32 icon first" "${icons%%)*})" "Icon (32 x 32)"
  check "and larger renderings of it" "$([[ "$icons" == *"Icon (128 x 128)"* ]] && echo yes || echo "no: $icons")" "yes"
  # The panel takes no text: no input method is loaded.
  check "no input method loaded" "$(grep -c platforminputcontexts "/proc/$panel_pid/maps" || true)" "0"
  # Without a window manager there is no frame: the client area is the whole outer size.
  window_geometry "$window"
  check "window position" "$X,$Y" "192,158"
  check "window size" "${WIDTH}x$HEIGHT" "728x525"
  origin_x=$X
  origin_y=$Y
}
press_control_4() { click_at 499 114; }
enlarge_window() {
  xdotool windowsize "$window" 1700 1150
  sleep 0.5
}

run_without_picture
run_with_picture "$picture"
finish_checks
