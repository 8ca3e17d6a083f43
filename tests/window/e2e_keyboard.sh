#!/usr/bin/env bash
# Runs the built panel program on a virtual X display of its own through the scenario that the
# Windows program runs under Wine too (tests/keyboard_scenario.sh): every kind of section driven
# once by the keyboard alone (Tab, the arrows, Home, End, Space with and without Shift) and once
# by the mouse, the lamps compared on screenshots after every step.
#   e2e_keyboard.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
here=$(dirname "$0")
source "$here/../window_helpers.sh"
source "$here/../keyboard_scenario.sh"
begin_window_test import convert
start_virtual_display "$scratch" 2048x1536x24

start_keyboard_panel() {
  open_panel_on_display "$scratch/panel" "$picture" "$program"
  # Large enough for the whole picture, so that no step scrolls.
  xdotool windowsize "$window" 1700 1150
  sleep 0.5
  # X gives the keyboard to the window under the pointer.
  xdotool mousemove $((origin_x + 5)) $((origin_y + 5)) windowfocus --sync "$window"
}

run_keyboard_scenario
finish_checks
