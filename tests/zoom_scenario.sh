# The panel zoomed as a user zooms it, run by the zoom tests of the Linux program
# (tests/window/e2e_zoom.sh) and of the Windows program under Wine (tests/windows/
# window_zoom_test.sh), on a screen whose device pixels are the window system's own (Xvfb, and
# Wine at any dpi, which draws the picture a pixel per screen pixel): Ctrl+Plus and Ctrl+0 from
# the keyboard, then Ctrl with the wheel over the client area's top-left pixel, which keeps the
# picture's corner there, to 200 % and to 50 %. At each of those two a screenshot shows the
# picture's pixels as sharp squares, and real clicks just inside and just outside a button's
# edges light its lamp or leave it. Sourced after tests/window_helpers.sh, on a display of
# 2048 x 1536 at least; the test defines
#   start_zoom_panel            starts the program with the picture, waits for its window
#                               (window), and sets origin_x and origin_y to the client area's
#                               top-left corner on the screen
# and closing is close_program WINDOW, whichever the test has.

# A click, or a press of keys, at client pixel (X, Y).
click_client() { xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1; }
# A turn of the wheel with Ctrl held, NOTCHES notches away from the user (negative: towards),
# over client pixel (X, Y); X sends a notch as a press of button 4 (away) or 5 (towards).
ctrl_wheel() {  # ctrl_wheel X Y NOTCHES
  local button=4 count=$3
  ((count < 0)) && button=5 count=$((-count))
  xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) keydown ctrl click --repeat "$count" --delay 80 "$button" \
    keyup ctrl
}
# The part WIDTH x HEIGHT of the client area from its corner on the last screenshot, as a file.
client_region() {  # client_region NAME WIDTH HEIGHT
  convert "$shot" -crop "$2x$3+$origin_x+$origin_y" +repage "$scratch/$1.png"
  echo "$scratch/$1.png"
}
# Takes screenshots, for up to ten seconds, until the client area's WIDTH x HEIGHT from its
# corner equals FILE (as it is, or scaled by SCALE per cent with each pixel repeated); sets
# differing to the pixels that still differ.
wait_for_client() {  # wait_for_client FILE WIDTH HEIGHT [SCALE]
  local expected="$scratch/expected.png"
  convert "$1" -scale "${4:-100}%" "$expected"
  for _ in $(seq 25); do
    take_shot
    differing=$(compare -metric AE "$expected" "$(client_region now "$2" "$3")" null: 2>&1)
    [[ "$differing" == 0 ]] && return
  done
}

# Clicks client pixel (X, Y), then the sentinel button, and waits for the sentinel's lamp to
# change: events are handled in order, so the click before it has been handled and painted
# too. The sentinel (SENTINEL_X, SENTINEL_Y) toggles; its lamp is at (LAMP_X, LAMP_Y).
click_then_sentinel() {  # click_then_sentinel X Y
  local before
  take_shot
  before=$(pixel "$sentinel_lamp_x" "$sentinel_lamp_y")
  click_client "$1" "$2"
  click_client "$sentinel_x" "$sentinel_y"
  for _ in $(seq 50); do
    take_shot
    [[ "$(pixel "$sentinel_lamp_x" "$sentinel_lamp_y")" != "$before" ]] && return
  done
}
# Whether the lamp at client pixel (X, Y) shows red on the last screenshot.
lit_at() { [[ "$(pixel "$1" "$2")" == "$red" ]] && echo lit || echo dark; }

run_zoom_scenario() {
  start_zoom_panel
  wait_for_pixel 499 114 "$grey"
  check "the panel opened at its natural size" "$(pixel 499 114)" "$grey"
  natural=$(client_region natural 600 380)

  # Ctrl+Plus zooms in a step about the client area's middle; Ctrl+0 brings the natural size
  # back, the picture's corner at the client's corner again.
  xdotool mousemove $((origin_x + 300)) $((origin_y + 200)) key ctrl+plus
  take_shot
  check "Ctrl+Plus zooms" "$([[ "$(compare -metric AE "$natural" "$(client_region now 600 380)" null: 2>&1)" != 0 ]] &&
    echo yes || echo no)" "yes"
  xdotool key ctrl+0
  wait_for_client "$natural" 600 380
  check "Ctrl+0 gives the natural size back" "$differing" 0

  # Five notches away from the user over the client's top-left pixel: 110, 125, 150, 175 and
  # 200 %, the picture's corner staying at the client's. Each picture pixel is a solid square
  # of two by two screen pixels: the natural size's 300 x 190 pixels, each repeated, are what
  # the screen shows over 600 x 380.
  ctrl_wheel 0 0 5
  convert "$natural" -crop 300x190+0+0 +repage "$scratch/natural_corner.png"
  wait_for_client "$scratch/natural_corner.png" 600 380 200
  check "200 %: every picture pixel a sharp square of 2 x 2" "$differing" 0
  cp "$shot" "$scratch/zoom_200.png"

  # Control 15, a stand-alone button (266, 102)-(318, 132), every edge inclusive: at 200 % its
  # picture pixel p is client pixels 2p and 2p + 1. Control 16 beside it is the sentinel.
  sentinel_x=448 sentinel_y=236 sentinel_lamp_x=444 sentinel_lamp_y=124
  local middle_x=584 middle_y=234 lamp_x=580 lamp_y=122 probe where outside inside
  for probe in "left 531,$middle_y 532,$middle_y" "top $middle_x,203 $middle_x,204" \
    "right 638,$middle_y 637,$middle_y" "bottom $middle_x,266 $middle_x,265"; do
    read -r where outside inside <<<"$probe"
    before=$(lit_at "$lamp_x" "$lamp_y")
    click_then_sentinel "${outside%,*}" "${outside#*,}"
    check "200 %: a click just outside the $where edge misses" "$(lit_at "$lamp_x" "$lamp_y")" "$before"
    click_then_sentinel "${inside%,*}" "${inside#*,}"
    check "200 %: a click just inside the $where edge hits" \
      "$([[ "$(lit_at "$lamp_x" "$lamp_y")" != "$before" ]] && echo toggled || echo "not toggled")" "toggled"
  done

  # Back down by ten notches over the corner, through the natural size to 50 %: picture pixel
  # p is drawn on client pixel p / 2, and client pixel d hits picture pixel 2d + 1 (the one
  # whose area holds its centre).
  ctrl_wheel 0 0 -10
  # The reduction averages each two by two pixels: the screen is the natural size halved,
  # within a rounding (left of the lamps that the clicks above changed).
  convert "$natural" -crop 200x190+0+0 +repage -scale 50% "$scratch/natural_half.png"
  for _ in $(seq 25); do
    take_shot
    differing=$(compare -metric AE -fuzz 1% "$scratch/natural_half.png" "$(client_region now 100 95)" null: 2>&1)
    [[ "$differing" == 0 ]] && break
  done
  check "50 %: the picture halved" "$differing" 0
  cp "$shot" "$scratch/zoom_50.png"
  check "50 %: control 15's lamp, put out above, shows white" "$(pixel 145 30)" "$white"
  sentinel_x=112 sentinel_y=59 sentinel_lamp_x=111 sentinel_lamp_y=31
  # Control 4 (473, 100)-(525, 129) of the selector of 4, 5, 32 and 33: lit, and put out by 5.
  lamp_x=248 lamp_y=29
  click_then_sentinel 235 57
  check "50 %: a click just left of control 4 misses" "$(lit_at "$lamp_x" "$lamp_y")" "dark"
  click_then_sentinel 236 57
  check "50 %: a click just inside control 4's left edge lights it" "$(lit_at "$lamp_x" "$lamp_y")" "lit"
  click_then_sentinel 285 57  # control 5 takes the light
  click_then_sentinel 249 49
  check "50 %: a click just above control 4 misses" "$(lit_at "$lamp_x" "$lamp_y")" "dark"
  click_then_sentinel 249 50
  check "50 %: a click just inside control 4's top edge lights it" "$(lit_at "$lamp_x" "$lamp_y")" "lit"
  close_program "$window"
  check "closing the zoomed window ends the program" "$panel_status" 0
}
