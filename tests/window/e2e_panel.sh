#!/usr/bin/env bash
# Runs the built panel program as a user would, on a virtual X display of its own: once in a
# folder without the picture (the error box comes first), then in a folder that holds it.
# Clicks with xdotool (one of them with Shift held, one a double click, one dragged out of the
# window before the release), then reads the lamps' pixels from a screenshot taken with
# ImageMagick's `import`.
#   e2e_panel.sh PANELVIEW PICTURE
set -euo pipefail
program=$1
picture=$2
source "$(dirname "$0")/../checks.sh"
need_tools Xvfb xdotool xprop import convert

scratch=$(mktemp -d)
source "$(dirname "$0")/../../scripts/virtual_display.sh"
clean_up_on_exit "$scratch"
start_virtual_display "$scratch" 2048x1536x24

visible_panel() { xdotool search --onlyvisible --name '^Yamaha Electone HC-2$' 2>/dev/null | head -n1 || true; }

# Without the picture: the error box, titled with the program's name, comes before the window.
mkdir "$scratch/empty"
(cd "$scratch/empty" && exec "$program") >"$scratch/console.txt" 2>"$scratch/qt_messages.txt" &
panel_pid=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^panelview$' | head -n1 || true)
check "error box for a missing picture" "$([[ -n "$box" ]] && echo shown || echo missing)" "shown"
check "no panel window while the box is open" "$(visible_panel)" ""
if [[ -n "$box" ]]; then
  xdotool windowfocus --sync "$box" key Return
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Yamaha Electone HC-2$' | head -n1 || true)
  check "the window opens after the box" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
fi
if [[ -n "${window:-}" ]]; then
  close_program "$window"
  check "closing the window after the box ends the program" "$panel_status" 0
fi
# Qt's own messages may reach standard error; the program itself writes nothing.
check "nothing on standard output without the picture" "$(cat "$scratch/console.txt")" ""

cp "$picture" "$scratch/HC-2.bmp"
cd "$scratch"
"$program" >"$scratch/console.txt" 2>"$scratch/qt_messages.txt" &
panel_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Yamaha Electone HC-2$' | head -n1 || true)
[[ -n "$window" ]] || { echo "the panel window did not appear"; exit 1; }
sleep 0.5
# The 32 x 32 drawing itself, and larger renderings for docks on dense screens.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
check "the window carries the 32 x 32 icon first" "${icons%%)*})" "Icon (32 x 32)"
check "and larger renderings of it" "$([[ "$icons" == *"Icon (128 x 128)"* ]] && echo yes || echo "no: $icons")" "yes"

# Without a window manager there is no frame: the client area is the whole outer size.
eval "$(xdotool getwindowgeometry --shell "$window")"
check "window position" "$X,$Y" "192,158"
check "window size" "${WIDTH}x$HEIGHT" "728x525"
origin_x=$X
origin_y=$Y

shot="$scratch/shot.png"
take_shot() { sleep 0.4; import -window root "$shot"; }
# The colour at picture pixel (x, y) as "r,g,b".
pixel() {
  convert "$shot" -format "%[fx:int(255*p{$((origin_x + $1)),$((origin_y + $2))}.r)],%[fx:int(255*p{$((origin_x + $1)),$((origin_y + $2))}.g)],%[fx:int(255*p{$((origin_x + $1)),$((origin_y + $2))}.b)]" info:
}
click_at() {  # click_at X Y [xdotool click options]
  local x=$1 y=$2
  shift 2
  xdotool mousemove $((origin_x + x)) $((origin_y + y)) click "$@" 1
  sleep 0.15
}

red=255,0,0
white=255,255,255
grey=128,128,128

take_shot
check "button 4 marked grey" "$(pixel 499 114)" "$grey"
lamp_4_before=$(pixel 497 59)
check "lamp 4 shows the picture before any press" \
  "$([[ "$lamp_4_before" != "$red" && "$lamp_4_before" != "$white" ]] && echo yes || echo "no: $lamp_4_before")" "yes"

# A window large enough for the whole picture, so every control can be clicked unscrolled.
xdotool windowsize "$window" 1700 1150
sleep 0.5

click_at 499 114                            # control 4, group 1
click_at 570 114                            # control 5 takes over
click_at 1048 915                           # control 118, group 18
xdotool keydown shift
click_at 1103 914                           # control 115 with Shift: its lit neighbour stays
xdotool keyup shift
click_at 1064 1021 --repeat 2 --delay 60    # control 120, a toggle, double-clicked
click_at 1193 1020                          # control 119: the counter goes up
# Control 58 is lit from its press; released outside the window, it stays lit.
xdotool mousemove $((origin_x + 1128)) $((origin_y + 466)) mousedown 1
sleep 0.15
xdotool mousemove 5 5
sleep 0.15
xdotool mouseup 1
# Events are handled in order: once the last lamp shows, the earlier ones have been painted.
for _ in $(seq 20); do
  take_shot
  [[ "$(pixel 1127 418)" == "$red" ]] && break
done

check "lamp 4 put out" "$(pixel 497 59)" "$white"
check "lamp 5 lit" "$(pixel 567 60)" "$red"
check "lamp 118 lit" "$(pixel 1047 865)" "$red"
check "lamp 115 lit beside it (Shift)" "$(pixel 1102 865)" "$red"
check "lamp 120 out after a double click" "$(pixel 1063 969)" "$white"
check "lamp 119 lit (counter up)" "$(pixel 1191 968)" "$red"
check "lamp 121 out" "$(pixel 1127 968)" "$white"
check "lamp 58 still lit" "$(pixel 1127 418)" "$red"
check "button 59 keeps the picture's look" "$([[ "$(pixel 1207 465)" != "$grey" ]] && echo yes || echo no)" "yes"
check "nothing on standard output" "$(cat "$scratch/console.txt")" ""
check "the program still runs" "$(kill -0 "$panel_pid" 2>/dev/null && echo yes || echo no)" "yes"
close_program "$window"
check "closing the window ends the program" "$panel_status" 0

finish_checks
