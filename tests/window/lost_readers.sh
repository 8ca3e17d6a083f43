#!/usr/bin/env bash
# The program's output read by nobody: with standard output and standard error on a pipe whose
# reader has gone before it starts, Qt's messages at start (all of its debug output, asked
# for), the lost-display line and the line of a failed start are lost, and nothing else
# changes: the same statuses as with a reader, never SIGPIPE.
#   lost_readers.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test
cp "$picture" "$scratch/HC-2.bmp"

# A pipe whose reader has ended: every write to it fails.
exec 7> >(exit 0)
sleep 0.5

# What happens | what ends it | the exit status it must end with.
cases=(
  "the window is closed|windowclose|0"
  "the X server stops under the window|stop the server|1"
  "the start fails with a line on standard output|too few open files|1"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what ending expected <<<"$row"
  start_virtual_display "$scratch" 1600x1200x24
  if [[ "$ending" == "too few open files" ]]; then
    (cd "$scratch" && ulimit -n 23 && exec "$program") >&7 2>&7 &
    panel_pid=$!
  else
    (cd "$scratch" && QT_LOGGING_RULES='*.debug=true' exec "$program") >&7 2>&7 &
    panel_pid=$!
    window=$(wait_for_window "$panel_caption" 20)
    check "$what: the window appears" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
    case "$ending" in
      windowclose) [[ -n "$window" ]] && xdotool windowclose "$window" ;;
      "stop the server") stop_virtual_display ;;
    esac
  fi
  wait_for_program_end 10
  check "$what: the exit status" "$panel_status" "$expected"
  stop_virtual_display
done

finish_checks
