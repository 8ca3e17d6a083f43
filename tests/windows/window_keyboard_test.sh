#!/usr/bin/env bash
# Drives panelview.exe under Wine by the keyboard alone, on a virtual X display of its own:
# xdotool's keys reach the program through Wine's X11 driver as WM_KEYDOWN and WM_KEYUP. The
# focus ring shows only once the keyboard is used, in the system's highlight colour (as
# window_probe.exe reads it on the Windows side), just outside the focused button, as wide as
# the screen's scale and the zoom make it: on screenshots at the natural size and at 200 %, each
# time around a button that Space has lit. Then, at 100 %, the scenario that the Linux program
# runs too (tests/keyboard_scenario.sh): every kind of section driven by the keyboard and by
# the mouse, the lamps compared step by step.
#   window_keyboard_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe [DPI]
# DPI sets the desktop's scale (96 is 100 %, 144 is 150 %), which widens the ring. The scale is
# the prefix's: this test takes turns with the other window tests (CTest's RESOURCE_LOCK).
# Exits 77 (skipped) when Wine is not installed.
set -uo pipefail
prefix=$1
program=$2
picture=$3
probe_program=$4
dpi=${5:-96}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/../keyboard_scenario.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
wine_set_desktop_dpi "$dpi" || exit 1
tools_from=scripts/windows_deps.sh
begin_window_test import convert
source "$here/wine_window.sh"
start_virtual_display "$scratch" 2048x1536x24 || exit 1
wine_wait_for_own_session

# The window is Windows's active one from its start; without a window manager, X gives no
# window the keyboard until it is told.
give_keyboard() { xdotool windowfocus --sync "$window"; }
# The content's corner in the client area now (the negative of the scroll position).
read_content() {
  local origin
  origin=$(fact content_origin "$(probe form "$caption")")
  content_x=${origin%,*} content_y=${origin#*,}
}
# The ring's width in device pixels: two at 100 % and the natural size, grown with both.
ring_width() { echo $(((2 * dpi * $1 + 4800) / 9600)); }  # ring_width ZOOM

# ring_check WHAT LEFT TOP RIGHT BOTTOM WIDTH
# The client area's device pixels from LEFT,TOP to RIGHT,BOTTOM (outside) show a button; on the
# last screenshot, across the middle of each side, the WIDTH pixels just outside it must show
# the highlight, and neither the button's own edge nor the pixel beyond the ring may.
ring_check() {
  local what=$1 left=$2 top=$3 right=$4 bottom=$5 width=$6 side d x y points colour got expected
  local middle_x=$(((left + right) / 2)) middle_y=$(((top + bottom) / 2))
  expected="-$(printf 'h%.0s' $(seq "$width"))-"
  for side in left right top bottom; do
    points=()
    for d in $(seq 0 $((width + 1))); do
      case $side in
        left) x=$((left - d)) y=$middle_y ;;
        right) x=$((right - 1 + d)) y=$middle_y ;;
        top) x=$middle_x y=$((top - d)) ;;
        bottom) x=$middle_x y=$((bottom - 1 + d)) ;;
      esac
      points+=($((origin_x + x)) $((origin_y + y)))
    done
    got=""
    for colour in $(image_colours "$shot" "${points[@]}"); do
      [[ "$colour" == "$highlight" ]] && got+=h || got+=-
    done
    check "$what: the ring on the $side side, edge to beyond" "$got" "$expected"
  done
}
# Waits up to about five seconds for picture pixel (X, Y) of the content at ZOOM per cent to
# show COLOUR, the content standing where it stands now.
wait_for_zoomed_pixel() {  # wait_for_zoomed_pixel X Y ZOOM COLOUR
  for _ in $(seq 25); do
    read_content
    take_shot
    [[ "$(pixel $((content_x + $1 * $3 / 100)) $((content_y + $2 * $3 / 100)))" == "$4" ]] && return
  done
}

open_panel_window
set_origin "$(probe form "$caption")"
highlight=$(fact highlight "$(probe highlight "$caption")")
give_keyboard
wait_for_pixel 499 114 "$grey"

# Control 16 (198,103 to 250,133, every edge inside) has the focus from the start, but the ring
# shows only once the keyboard is used: Space presses it (a toggle, so it lights) and shows the
# ring around it.
ring_at() { [[ "$(pixel "$1" "$2")" == "$highlight" ]] && echo ring || echo none; }  # ring_at X Y
check "no ring before the keyboard is used" "$(ring_at 197 118)" none
xdotool key space
wait_for_pixel 222 62 "$red"
check "Space lit control 16" "$(pixel 222 62)" "$red"
ring_check "100 %, control 16 lit" 198 103 251 134 "$(ring_width 100)"

# Tab takes the focus, and the ring, to control 15 (266,102 to 318,132); Ctrl+Plus five times
# zooms to 200 %, where each picture pixel is 2 x 2 device pixels; Space lights control 15, and
# the view brings it and its ring into sight.
xdotool key Tab
take_shot
check "Tab took the ring away from control 16" "$(ring_at 197 118)" none
check "and put it around control 15" "$(ring_at 265 117)" ring
xdotool key --delay 100 ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus
for _ in $(seq 20); do
  [[ "$(fact content_size "$(probe form "$caption")")" == 3124,2074 ]] && break
  sleep 0.25
done
check "zoomed to 200 %" "$(fact content_size "$(probe form "$caption")")" 3124,2074
# The page keys still scroll: up to the top, where the lamp above the button is in sight too.
xdotool key Prior Prior Prior
for _ in $(seq 20); do
  read_content
  ((content_y == 0)) && break
  sleep 0.25
done
check "Page Up scrolled to the top" "$content_y" 0
xdotool key space
wait_for_zoomed_pixel 290 61 200 "$red"
check "Space lit control 15 at 200 %" "$(pixel $((content_x + 580)) $((content_y + 122)))" "$red"
ring_check "200 %, control 15 lit" $((content_x + 532)) $((content_y + 204)) $((content_x + 638)) \
  $((content_y + 266)) "$(ring_width 200)"
close_program
check "closing the window ends the program" "$panel_status" 0
check "nothing on the console" "$(cat "$scratch/panel.stdout")" ""

# The scenario's own windows show all of the picture, unscrolled.
start_keyboard_panel() {
  open_panel_window
  probe move "$caption" 0 0 1700 1150
  sleep 0.5
  set_origin "$(probe form "$caption")"
  give_keyboard
}
[[ "$dpi" == 96 ]] && run_keyboard_scenario

finish_checks
