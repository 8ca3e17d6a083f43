#!/usr/bin/env bash
# Starts the built panel program under an address-space limit (`prlimit --as`), once per limit, on
# a virtual X display, and checks that each run ends in one of three ways within a bounded
# time, never in a hang:
#   works    the window appears, and a click on control 4 turns its lamp red on the screen;
#   box      the error box appears (a window titled with the program's name), and once it is
#            closed, the window appears (what failed is missing from it) or the program ends
#            as below;
#   failed   the program ends with a failing status and a line on standard output: "Out of
#            memory.", the line that a thread could not be started, or Qt's line for a window
#            system that could not start.
# Below the limit at which the system can even load the program, the loader refuses it
# (status 127, its reason on standard error): that is reported as "not loaded" and accepted,
# since no line of the program runs.
#   memory_limits.sh PANELVIEW PICTURE LIMIT_MIB|none ...
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
shift 2
limits=("$@")
((${#limits[@]} > 0)) || { echo "usage: memory_limits.sh PANELVIEW PICTURE LIMIT_MIB|none ..."; exit 2; }
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test import convert prlimit
start_virtual_display "$scratch" 1600x1200x24

no_platform="This application failed to start because no Qt platform plugin could be initialized."
no_thread="A thread could not be started: out of memory, or too many processes (ulimit -u)."
# Control 4: its button (473,100)-(525,129) and its lamp (487,57)-(508,62), in picture pixels,
# which start at the client area's top-left corner.
button_x=499 button_y=114
lamp_x=497 lamp_y=59

# Clicks control 4 of the window $1 and waits a bounded time for its lamp to turn red.
lamp_answers_click() {
  local X Y WIDTH HEIGHT
  window_geometry "$1"
  origin_x=$X origin_y=$Y
  xdotool mousemove $((X + button_x)) $((Y + button_y)) click 1
  wait_for_pixel "$lamp_x" "$lamp_y" "$red"
  [[ "$(pixel "$lamp_x" "$lamp_y")" == "$red" ]]
}

# Runs the program once under `limit` (MiB, or "none") and sets `result` to what became of
# it; a program still running is left in panel_pid, and its window, if one shows, in `window`.
outcome_at() {
  local limit=$1 folder="$scratch/limit-$1" status box seen_box=""
  window=""
  if [[ "$limit" == none ]]; then
    start_program_in "$folder" "$picture" "$program"
  else
    start_program_in "$folder" "$picture" prlimit --as=$((limit * 1024 * 1024)) "$program"
  fi
  # Start-up takes well under a second; the bound leaves room for a loaded machine.
  for _ in $(seq 150); do
    if ! kill -0 "$panel_pid" 2>/dev/null; then
      status=0
      wait "$panel_pid" || status=$?
      panel_pid=""
      if ((status == 127)) && grep -q 'error while loading shared libraries' "$folder.stderr"; then
        result="${seen_box}not loaded"
      elif ((status != 0)) && [[ "$(wc -l <"$folder.stdout")" -ge 1 ]]; then
        result="${seen_box}failed: $(head -n1 "$folder.stdout")"
      else
        result="${seen_box}ended with status $status and '$(head -c 200 "$folder.stdout")' on standard output"
      fi
      return
    fi
    # The box, once closed, must be followed by the window or by the program's end.
    box=$(visible_window "$box_caption")
    if [[ -n "$box" && -z "$seen_box" ]]; then
      seen_box="box, then "
      timeout 10 xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
    fi
    window=$(visible_window "$panel_caption")
    if [[ -n "$window" && -n "$seen_box" ]]; then
      # What failed is gone from the form: its window shows, but need not work.
      result="box, then the window"
      return
    fi
    if [[ -n "$window" ]]; then
      if lamp_answers_click "$window"; then result="${seen_box}works"; else result="${seen_box}window does not answer a click"; fi
      return
    fi
    sleep 0.2
  done
  result="${seen_box}hangs: no window, no box and no end"
}

for limit in "${limits[@]}"; do
  outcome_at "$limit"
  # A window that shows must end the program when it is closed, short of memory or not.
  if [[ -n "$panel_pid" && -n "$window" ]]; then
    close_program "$window"
    [[ "$panel_status" == 0 ]] || result="$result, but closing it gave status $panel_status"
  fi
  stop_program
  case "$result" in
    works | "box, then the window" | "not loaded" | "failed: Out of memory." | "box, then failed: Out of memory." | \
      "failed: $no_thread" | "failed: $no_platform"*) echo "ok   limit $limit MiB: $result" ;;
    *)
      echo "FAIL limit $limit MiB: $result"
      head -n 5 "$scratch/limit-$limit.stderr" | sed 's/^/       stderr: /'
      failures=$((failures + 1))
      ;;
  esac
done

if ((failures > 0)); then
  echo "$failures limit(s) failed"
  exit 1
fi
echo "all limits passed"
