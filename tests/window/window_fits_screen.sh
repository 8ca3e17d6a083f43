#!/usr/bin/env bash
# The window keeps its designed place and size where they fit on the screen, and otherwise
# moves up and left, and only then shrinks, to lie on the screen: run on virtual X displays
# of several sizes and scales (no window manager, so the outer size is the client size).
#   window_fits_screen.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test

# case SCREEN SCALE EXPECTED_X,Y EXPECTED_WxH (in screen pixels)
while read -r screen scale place size; do
  start_virtual_display "$scratch" "${screen}x24"
  start_program_in "$scratch/panel" "$picture" env QT_SCALE_FACTOR="$scale" "$program"
  window=$(wait_for_window "$panel_caption")
  if [[ -z "$window" ]]; then
    check "$screen at scale $scale: the window appears" "no" "yes"
    stop_program
  else
    sleep 0.3
    window_geometry "$window"
    check "$screen at scale $scale: place" "$X,$Y" "$place"
    check "$screen at scale $scale: size" "${WIDTH}x$HEIGHT" "$size"
    close_program "$window"
    check "$screen at scale $scale: closing the window ends the program" "$panel_status" 0
  fi
  stop_virtual_display
done <<'CASES'
1920x1080 1 192,158 728x525
1920x1080 2 384,30 1456x1050
1280x720 2 0,0 1280x720
800x600 1 72,75 728x525
640x480 1 0,0 640x480
CASES

finish_checks
