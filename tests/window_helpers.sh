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
