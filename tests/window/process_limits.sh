#!/usr/bin/env bash
# The program under a limit on the user's processes (ulimit -u), at each of the limits around
# the number of threads that it starts: each run shows a working window, or ends at once with
# the line that a thread could not be started and status 1. It never waits for a thread that
# Qt could not start. Root is not held to the limit, so the program runs as the user nobody,
# whose processes are counted first: the limits start just above them.
#   process_limits.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test setpriv
if (($(id -u) != 0)); then
  echo "the limit counts every process of the user who runs the test; it needs root to run as nobody; skipped"
  exit 77
fi
# nobody reaches the program and the picture in a folder that everyone may read, wherever the
# build lies; Xvfb, started without an authority file, lets every local client connect.
chmod 755 "$scratch"
install -m 755 "$program" "$scratch/panelview"
run_as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

line="A thread could not be started: out of memory, or too many processes (ulimit -u)."
thread_warning="QThread::start: Thread creation error"

# The threads of nobody's processes now, which count against the limit too.
tasks_of_nobody() {
  local uid
  uid=$(id -u nobody)
  # A process that ends while they are read is left out.
  { cat /proc/[0-9]*/status 2>/dev/null || true; } |
    awk -v uid="$uid" '/^Name:/ { mine = 0 } /^Uid:/ { mine = ($2 == uid) } /^Threads:/ && mine { n += $2 } END { print n + 0 }'
}
others=$(tasks_of_nobody)

# From one process (the program's main thread) up to room for every thread it starts.
lost_thread_seen=no
for extra in 1 2 3 4 5 6 7; do
  limit=$((others + extra))
  what="ulimit -u $limit ($extra for the program)"
  start_virtual_display "$scratch" 1600x1200x24
  folder="$scratch/limit-$limit"
  mkdir -m 755 "$folder"
  install -m 644 "$picture" "$folder/HC-2.bmp"
  # shellcheck disable=SC2016 # the limit reaches the shell as its argument
  start_program_in "$folder" "" "${run_as_nobody[@]}" bash -c 'ulimit -u "$1" && exec "$2"' limit "$limit" \
    "$scratch/panelview"
  # The start takes well under a second; the threads that it waits for are given 10 s, so an
  # end within 8 s shows that the program did not wait for a thread that never started.
  window=""
  for _ in $(seq 80); do
    kill -0 "$panel_pid" 2>/dev/null || break
    window=$(visible_window "$panel_caption")
    [[ -z "$window" ]] || break
    sleep 0.1
  done
  if [[ -n "$window" ]]; then
    close_window_and_check "$what: the window appears and closing it ends the program" "$window"
  else
    wait_for_program_end 0
    check "$what: the program ends at once with status 1" "$panel_status" "1"
    check "$what: the line on standard output" "$(cat "$folder.stdout")" "$line"
    if grep -q "^$thread_warning" "$folder.stderr"; then lost_thread_seen=yes; fi
  fi
  stop_virtual_display
done
check "some limit let the program start a thread of Qt's that then could not start" "$lost_thread_seen" "yes"

finish_checks
