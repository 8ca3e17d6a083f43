# Sourced by the shell tests that run the panel on a virtual X display: tests/checks.sh, the
# helpers of scripts/panel_window.sh, and the start every such test makes.

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/panel_window.sh"

# begin_window_test [TOOL ...]
# Stops at once when Xvfb, xdotool or one of the TOOLs is missing; then makes the scratch
# folder (scratch), which goes when the test ends, with whatever it started (see
# clean_up_on_exit), and names the screenshot file (shot) in it. The test starts its display
# itself (start_virtual_display "$scratch" SCREEN), once or once per case.
begin_window_test() {
  need_tools Xvfb xdotool "$@"
  scratch=$(mktemp -d)
  shot="$scratch/shot.png"
  clean_up_on_exit "$scratch"
}

# close_window_and_check WHAT WINDOW
# Closes WINDOW as close_program does and checks, as WHAT, that the program ended with status
# 0; without a window (it did not show) it only stops the program.
close_window_and_check() {
  if [[ -n "$2" ]]; then
    close_program "$2"
    check "$1" "$panel_status" 0
  else
    stop_program
  fi
}

# open_panel_on_display FOLDER PICTURE COMMAND [ARGUMENT ...]
# Starts COMMAND in FOLDER as start_program_in does, waits for the panel window (window) and
# sets origin_x and origin_y to its corner on the screen, where the client area starts: there
# is no window manager, so no frame. Without a window the test ends.
open_panel_on_display() {
  start_program_in "$@"
  window=$(wait_for_window "$panel_caption")
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear"; exit 1; }
  sleep 0.5
  window_geometry "$window"
  origin_x=$X
  origin_y=$Y
}
