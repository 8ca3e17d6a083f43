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

start_zoom_panel() { open_panel_on_display "$scratch/panel" "$picture" "$program"; }

run_zoom_scenario
finish_checks
