#!/usr/bin/env bash
# At display scales that are not 1, a click must hit the picture pixel that the screen shows
# there. For each scale the panel runs on a virtual X display of its own; the script clicks the
# screen pixels on either side of control 4's left edge (picture x 473) and top edge (picture
# y 100), and reads control 4's lamp and the button's grey mark back from screenshots.
#   pointer_at_scales.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../checks.sh"
need_tools Xvfb xdotool import convert

scratch=$(mktemp -d)
source "$(dirname "$0")/../../scripts/virtual_display.sh"
clean_up_on_exit "$scratch"
start_virtual_display "$scratch" 3000x2200x24
cp "$picture" "$scratch/HC-2.bmp"
cd "$scratch"


# The first screen pixel (from the window's corner) that shows picture pixel P at scale S.
# Qt rounds a screen position to the nearest picture pixel, so P is hit from the screen pixels
# whose positions d have (P - 1/2) * S <= d < (P + 1/2) * S, and must be shown on exactly those:
# the first is ceil((P - 1/2) * S).
first_screen_pixel() { awk -v p="$1" -v s="$2" 'BEGIN { d = (p - 0.5) * s; i = int(d); if (i < d) i++; print i }'; }

red=255,0,0
grey=128,128,128
for scale in 1.25 1.5 2; do
  QT_SCALE_FACTOR=$scale "$program" >"$scratch/console.txt" 2>"$scratch/qt_messages.txt" &
  panel_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Yamaha Electone HC-2$' | head -n1 || true)
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear at scale $scale"; exit 1; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  screen_x() { echo $((X + $(first_screen_pixel "$1" "$scale") + ${2:-0})); }
  screen_y() { echo $((Y + $(first_screen_pixel "$1" "$scale") + ${2:-0})); }
  shot="$scratch/shot.png"
  colour_at() {  # colour_at SCREEN_X SCREEN_Y
    convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
  }
  lamp_4() { sleep 0.3; import -window root "$shot"; colour_at "$(screen_x 497)" "$(screen_y 59)"; }
  click_screen() { xdotool mousemove "$1" "$2" click 1; sleep 0.15; }

  import -window root "$shot"
  middle_y=$(screen_y 114)
  middle_x=$(screen_x 499)
  check "scale $scale: the screen pixel left of the edge shows the picture" \
    "$([[ "$(colour_at "$(screen_x 473 -1)" "$middle_y")" != "$grey" ]] && echo yes || echo no)" "yes"
  check "scale $scale: the first screen pixel of the edge shows the grey mark" \
    "$(colour_at "$(screen_x 473)" "$middle_y")" "$grey"
  check "scale $scale: the screen pixel above the top edge shows the picture" \
    "$([[ "$(colour_at "$middle_x" "$(screen_y 100 -1)")" != "$grey" ]] && echo yes || echo no)" "yes"
  check "scale $scale: the first screen pixel of the top edge shows the grey mark" \
    "$(colour_at "$middle_x" "$(screen_y 100)")" "$grey"

  click_screen "$(screen_x 473 -1)" "$middle_y"
  check "scale $scale: a click left of the edge misses control 4" "$([[ "$(lamp_4)" != "$red" ]] && echo yes || echo no)" "yes"
  click_screen "$(screen_x 473)" "$middle_y"
  check "scale $scale: a click on the left edge lights control 4" "$(lamp_4)" "$red"
  # The lamp (487, 57, 508, 62) is red on exactly the screen pixels that show it.
  lamp_y=$(screen_y 59)
  lamp_x=$(screen_x 497)
  check "scale $scale: the lamp's edges on the screen" \
    "$(colour_at "$(screen_x 487 -1)" "$lamp_y") $(colour_at "$(screen_x 487)" "$lamp_y") $(colour_at "$(screen_x 508 -1)" "$lamp_y") $(colour_at "$lamp_x" "$(screen_y 57)") $(colour_at "$lamp_x" "$(screen_y 62 -1)")" \
    "$(colour_at "$(screen_x 487 -1)" "$lamp_y") $red $red $red $red"
  check "scale $scale: no red beyond the lamp" \
    "$([[ "$(colour_at "$(screen_x 487 -1)" "$lamp_y")" != "$red" && "$(colour_at "$(screen_x 508)" "$lamp_y")" != "$red" && "$(colour_at "$lamp_x" "$(screen_y 57 -1)")" != "$red" && "$(colour_at "$lamp_x" "$(screen_y 62)")" != "$red" ]] && echo yes || echo no)" "yes"
  click_screen "$(screen_x 570)" "$middle_y"  # control 5 takes the light
  click_screen "$middle_x" "$(screen_y 100 -1)"
  check "scale $scale: a click above the top edge misses control 4" "$([[ "$(lamp_4)" != "$red" ]] && echo yes || echo no)" "yes"
  click_screen "$middle_x" "$(screen_y 100)"
  check "scale $scale: a click on the top edge lights control 4" "$(lamp_4)" "$red"
  check "scale $scale: nothing on standard output" "$(cat "$scratch/console.txt")" ""

  close_program "$window"
  check "scale $scale: closing the window ends the program" "$panel_status" 0
done

finish_checks
