#!/usr/bin/env bash
# The program's end when its window system goes away under it: the X server stops, the window
# system kills the client (`xdotool windowkill`), with the window open, the error box open, or
# clicks arriving; and when another client destroys its window (`xdotool windowclose`). Each
# case runs on a virtual X display of its own and must end within a few seconds: a lost
# display with status 1 and Qt's own line on standard error (never by a signal), a destroyed
# window as a close by the user does, with status 0.
#   window_system_gone.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test

lost_display="The X11 connection broke"

# What happens | the folder it starts in (without the picture the error box comes first) |
# what ends it | the exit status it must end with.
cases=(
  "the X server stops under the window|picture|stop the server|1"
  "the X server stops under the error box|empty|stop the server|1"
  "the client is killed under the window|picture|windowkill|1"
  "the client is killed under the error box|empty|windowkill|1"
  "the client is killed while clicks arrive|picture|windowkill while clicking|1"
  "another client destroys the window|picture|windowclose|0"
  "another client destroys the error box, then the window|empty|windowclose|0"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what folder ending expected <<<"$row"
  start_virtual_display "$scratch" 1600x1200x24
  start_program_in "$scratch/$folder" "$([[ "$folder" == picture ]] && echo "$picture")" "$program"
  window=$(wait_for_window "$([[ "$folder" == empty ]] && echo "$box_caption" || echo "$panel_caption")")
  if [[ -z "$window" ]]; then
    check "$what: the first window appears" "no" "yes"
  else
    case "$ending" in
      "stop the server") stop_virtual_display ;;
      windowkill) xdotool windowkill "$window" ;;
      "windowkill while clicking")
        window_geometry "$window"
        xdotool mousemove $((X + 499)) $((Y + 114)) click --repeat 2000 --delay 2 1 2>/dev/null &
        clicker=$!
        sleep 1
        xdotool windowkill "$window"
        kill "$clicker" 2>/dev/null || true
        wait "$clicker" 2>/dev/null || true ;;
      windowclose)
        xdotool windowclose "$window"
        if [[ "$folder" == empty ]]; then
          # The box returns as if its button had been pressed, and the window follows it.
          window=$(wait_for_window "$panel_caption")
          check "$what: the window follows the box" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
          [[ -n "$window" ]] && xdotool windowclose "$window"
        fi ;;
    esac
  fi
  wait_for_program_end 10
  check "$what: the exit status" "$panel_status" "$expected"
  if ((expected == 1)); then
    check "$what: Qt's line on standard error" \
      "$(grep -qF "$lost_display" "$scratch/$folder.stderr" && echo yes || echo "no: $(head -c 300 "$scratch/$folder.stderr")")" "yes"
  fi
  check "$what: nothing on standard output" "$(cat "$scratch/$folder.stdout")" ""
  stop_virtual_display
done

finish_checks
