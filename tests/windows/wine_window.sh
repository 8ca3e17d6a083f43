# Sourced by the tests that look at panelview.exe's windows under Wine, on a virtual X display
# that scripts/virtual_display.sh has started: the facts that window_probe.exe reads on the
# Windows side, and closing the program as its close button does; finding the X windows and
# reading the screen's pixels come from scripts/panel_window.sh, which this brings with it.
# The test sets probe_program (window_probe.exe) and scratch (a folder for the screenshots)
# before it sources this, and panel_pid (the program it started) when it starts it.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/panel_window.sh"
caption=$panel_caption
shot=${shot:-$scratch/shot.png}

probe() { wine "$probe_program" "$@" 2>/dev/null | tr -d '\r'; }
fact() {  # fact NAME FACTS: the value of NAME=... in the probe's output
  sed -n "s/^$1=//p" <<<"$2" | head -n1
}
wait_for_x_window() { wait_for_window "$1" 30; }  # the visible X window of that title, or nothing
# Starts the program (program) in a folder of its own beside the picture (picture), as
# start_program_in does (its console output in $scratch/panel.stdout), sets window (its X
# window), and ends the test when no window appears.
open_panel_window() {
  mkdir -p "$scratch/panel"
  cp "$program" "$scratch/panel/panelview.exe"
  start_program_in "$scratch/panel" "$picture" wine panelview.exe
  window=$(wait_for_x_window "$caption")
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear"; exit 1; }
  sleep 0.5
}
# Ends the program the way its close button does, through the probe, in place of
# virtual_display.sh's close_program, and waits for its end as wait_for_program_end does:
# panel_status is its exit status, or "still running".
close_program() {
  probe close "$caption" >/dev/null
  wait_for_program_end
}

set_origin() {  # the client area's top-left corner on the screen, from the probe's FACTS
  local origin
  origin=$(fact client_origin "$1")
  origin_x=${origin%,*}
  origin_y=${origin#*,}
}
