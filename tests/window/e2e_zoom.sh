#!/usr/bin/env bash
# Runs the built panel program zoomed, as a user would, on a virtual X display of its own,
# through the scenario that the Windows program runs under Wine too (tests/zoom_scenario.sh):
# the keys and Ctrl with the wheel, sharp squares at 200 %, and clicks on buttons' edges at
# 200 % and 50 % read back from screenshots.
#   e2e_zoom.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
here=$(dirname "$0")
source "$here/../window_helpers.sh"
source "$here/../zoom_scenario.sh"
begin_window_test import convert compare
start_virtual_display "$scratch" 2048x1536x24

start_zoom_panel() {
  start_program_in "$scratch/panel" "$picture" "$program"
  window=$(wait_for_window "$panel_caption")
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear"; exit 1; }
  sleep 0.5
  # Without a window manager there is no frame: the client area starts at the window's corner.
  window_geometry "$window"
  origin_x=$X
  origin_y=$Y
}

run_zoom_scenario
finish_checks
