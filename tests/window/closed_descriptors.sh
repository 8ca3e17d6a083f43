#!/usr/bin/env bash
# The program started with standard input, output or error closed: each closed one is opened
# on /dev/null before anything else can take its number, so that the display's connection
# never lands there and Qt's messages (all of its debug output, asked for) go nowhere instead
# of into it. The window works and closing it ends the program as always.
#   closed_descriptors.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test

# What is closed | the redirections that close it | the descriptors that must be /dev/null.
cases=(
  "standard input|<&-|0"
  "standard output|>&-|1"
  "standard error|2>&-|2"
  "all three|<&- >&- 2>&-|0 1 2"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what closing descriptors <<<"$row"
  start_virtual_display "$scratch" 1600x1200x24
  # shellcheck disable=SC2016 # the program reaches the shell as its argument
  start_program_in "$scratch/run" "$picture" env QT_LOGGING_RULES='*.debug=true' \
    bash -c 'exec "$1" '"$closing" closed "$program"
  window=$(wait_for_window "$panel_caption" 20)
  check "$what closed: the window appears" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
  for descriptor in $descriptors; do
    check "$what closed: descriptor $descriptor is /dev/null" \
      "$(readlink "/proc/$panel_pid/fd/$descriptor" 2>/dev/null || echo closed)" "/dev/null"
  done
  close_window_and_check "$what closed: closing the window ends the program" "$window"
  stop_virtual_display
done

finish_checks
