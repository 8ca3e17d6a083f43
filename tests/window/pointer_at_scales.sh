#!/usr/bin/env bash
# At display scales that are not 1, a click must hit the picture pixel that the screen shows
# there. For each scale the panel runs on a virtual X display of its own; the script clicks the
# screen pixels on either side of control 4's left edge (picture x 473) and top edge (picture
# y 100), and reads control 4's lamp and the button's grey mark back from grabs of the window.
# It waits for what each click shows instead of for a fixed time. A click that must miss is
# followed by a click on control 15, a stand-alone button elsewhere: events are handled in
# order, so once its lamp has changed, the click before it has been handled and painted too.
#   pointer_at_scales.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test import convert
start_virtual_display "$scratch" 3000x2200x24

# The first screen pixel (from the window's corner) that shows picture pixel P at scale S.
# Qt rounds a screen position to the nearest picture pixel, so P is hit from the screen pixels
# whose positions d have (P - 1/2) * S <= d < (P + 1/2) * S, and must be shown on exactly those:
# the first is ceil((P - 1/2) * S).
first_screen_pixel() { awk -v p="$1" -v s="$2" 'BEGIN { d = (p - 0.5) * s; i = int(d); if (i < d) i++; print i }'; }

# The screenshots are grabs of the window alone (shot_window), so the pixels are counted from
# its corner.
shot="$scratch/shot.ppm"
origin_x=0 origin_y=0
# colours_at X Y [X Y ...]: the colours of those pixels of the last grab, as "r,g,b" each,
# separated by spaces.
colours_at() { image_colours "$shot" "$@"; }
click_window() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
# Clicks just outside one of control 4's edges, then control 15, and waits until control 15's
# lamp shows SENTINEL (it switches on and off); control 4 must still be unlit. Then clicks the
# first screen pixel inside that edge, which must light control 4.
#   click_across_edge OUTSIDE EDGE OUTSIDE_X OUTSIDE_Y INSIDE_X INSIDE_Y SENTINEL
click_across_edge() {
  click_window "$3" "$4"
  click_window $button_15
  wait_for_pixel "$lamp_15_x" "$lamp_15_y" "$7"
  check "scale $scale: a click $1 misses control 4" \
    "$([[ "$(colours_at "$lamp_4_x" "$lamp_4_y")" != "$red" ]] && echo yes || echo no)" "yes"
  click_window "$5" "$6"
  wait_for_pixel "$lamp_4_x" "$lamp_4_y" "$red"
  check "scale $scale: a click on the $2 lights control 4" "$(colours_at "$lamp_4_x" "$lamp_4_y")" "$red"
}

for scale in 1.25 1.5 2; do
  start_program_in "$scratch/panel" "$picture" env QT_SCALE_FACTOR="$scale" "$program"
  window=$(wait_for_window "$panel_caption")
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear at scale $scale"; exit 1; }
  shot_window=$window
  window_geometry "$window"
  # The window's pixel that shows picture pixel P, plus an offset.
  at() { echo $(($(first_screen_pixel "$1" "$scale") + ${2:-0})); }
  middle_x=$(at 499)
  middle_y=$(at 114)
  lamp_4_x=$(at 497)
  lamp_4_y=$(at 59)
  lamp_15_x=$(at 290)
  lamp_15_y=$(at 61)
  button_15="$(at 292) $(at 117)"

  # The start-up marks the buttons grey: once control 4's mark shows, the window is drawn.
  wait_for_pixel "$middle_x" "$middle_y" "$grey"
  read -r left_of_edge on_edge above_edge on_top_edge \
    <<<"$(colours_at "$(at 473 -1)" "$middle_y" "$(at 473)" "$middle_y" "$middle_x" "$(at 100 -1)" "$middle_x" "$(at 100)")"
  check "scale $scale: the screen pixel left of the edge shows the picture" \
    "$([[ "$left_of_edge" != "$grey" ]] && echo yes || echo no)" "yes"
  check "scale $scale: the first screen pixel of the edge shows the grey mark" "$on_edge" "$grey"
  check "scale $scale: the screen pixel above the top edge shows the picture" \
    "$([[ "$above_edge" != "$grey" ]] && echo yes || echo no)" "yes"
  check "scale $scale: the first screen pixel of the top edge shows the grey mark" "$on_top_edge" "$grey"

  click_across_edge "left of the edge" "left edge" "$(at 473 -1)" "$middle_y" "$(at 473)" "$middle_y" "$red"
  # The lamp (487, 57, 508, 62) is red on exactly the screen pixels that show it.
  check "scale $scale: the lamp's edges on the screen" \
    "$(colours_at "$(at 487)" "$lamp_4_y" "$(at 508 -1)" "$lamp_4_y" "$lamp_4_x" "$(at 57)" "$lamp_4_x" "$(at 62 -1)")" \
    "$red $red $red $red"
  read -r beyond_left beyond_right beyond_top beyond_bottom \
    <<<"$(colours_at "$(at 487 -1)" "$lamp_4_y" "$(at 508)" "$lamp_4_y" "$lamp_4_x" "$(at 57 -1)" "$lamp_4_x" "$(at 62)")"
  check "scale $scale: no red beyond the lamp" \
    "$([[ "$beyond_left" != "$red" && "$beyond_right" != "$red" && "$beyond_top" != "$red" && "$beyond_bottom" != "$red" ]] && echo yes || echo no)" "yes"

  click_window "$(at 570)" "$middle_y"  # control 5 takes the light
  wait_for_pixel "$lamp_4_x" "$lamp_4_y" "$white"
  click_across_edge "above the top edge" "top edge" "$middle_x" "$(at 100 -1)" "$middle_x" "$(at 100)" "$white"
  check "scale $scale: nothing on standard output" "$(cat "$scratch/panel.stdout")" ""

  close_program "$window"
  check "scale $scale: closing the window ends the program" "$panel_status" 0
done

finish_checks
