#!/usr/bin/env bash
# Zooms panelview.exe under Wine as a user would, on a virtual X display of its own: first
# through the scenario that the Linux program runs too (tests/zoom_scenario.sh: the keys and
# Ctrl with the wheel from xdotool, sharp squares at 200 %, clicks on buttons' edges at 200 % and
# 50 %), then what only the Windows side tells: the content's size and place, read by
# window_probe.exe from the image's child window, along the ladder for each zoom key of both
# keyboards, for turns of the wheel in fractions of a notch that the probe posts about a
# pointer, and for the page keys zoomed in.
#   window_zoom_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe [DPI]
# DPI sets the desktop's scale (96 is 100 %, 144 is 150 %): the window, its frame and a line of
# scrolling grow with it, but Windows draws the picture a pixel per screen pixel at any scale,
# so a picture pixel is zoom / 100 screen pixels wide at every one. The scale is the prefix's:
# this test takes turns with the other window tests (CTest's RESOURCE_LOCK). Exits 77 (skipped)
# when Wine is not installed.
set -uo pipefail
prefix=$1
program=$2
picture=$3
probe_program=$4
dpi=${5:-96}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/../zoom_scenario.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
wine_set_desktop_dpi "$dpi" || exit 1
tools_from=scripts/windows_deps.sh
begin_window_test import convert compare
source "$here/wine_window.sh"
start_virtual_display "$scratch" 2048x1536x24 || exit 1
wine_wait_for_own_session

# What only the Windows side tells, through the probe (defined at the end):
#   read_content            sets content_x and content_y (the picture's corner in the client
#                           area: the negative of the scroll position), content_width and
#                           content_height (the picture's size as drawn now), client_width and
#                           client_height (the client area inside its bars)
#   zoom_wheel KEYS AMOUNT COUNT X Y
#                           COUNT turns of the wheel by AMOUNT (120ths of a notch, positive away
#                           from the user) with KEYS held (none or ctrl), the pointer on client
#                           pixel (X, Y)
#   give_keyboard           gives the panel window the keyboard
# A picture pixel is zoom / 100 device pixels wide, device pixels being the screen's.

# zoomed LENGTH ZOOM: the device pixels that LENGTH picture pixels take at ZOOM per cent.
zoomed() { echo $((($1 * $2 + 99) / 100)); }
# hit DEVICE ZOOM: the picture pixel that device pixel DEVICE (counted from the picture's
# corner, not negative) hits at ZOOM per cent: the one whose area holds the device pixel's centre.
hit() { echo $(((200 * $1 + 100) / (2 * $2))); }

# expect_zoom ZOOM WHAT: waits up to about five seconds for the picture to be drawn at ZOOM
# per cent, then checks its size as WHAT.
zoom=100
expect_zoom() {
  local wanted
  wanted="$(zoomed "$natural_width" "$1"),$(zoomed "$natural_height" "$1")"
  for _ in $(seq 20); do
    read_content
    [[ "$content_width,$content_height" == "$wanted" ]] && break
    sleep 0.25
  done
  check "$2" "$content_width,$content_height" "$wanted"
  zoom=$1
}

# The window as it opens, unscrolled at the natural size: what the other steps measure against.
zoom_opened() {
  wait_for_pixel 499 114 "$grey"
  check "the panel opens with button 4 marked grey" "$(pixel 499 114)" "$grey"
  cp "$shot" "$scratch/natural.png"
  read_content
  natural_width=$content_width
  natural_height=$content_height
  check "the picture at its natural size, from the client area's corner" \
    "$content_x,$content_y $content_width,$content_height" "0,0 1562,1037"
}

# The page keys step a page, the client area's height, as a click in the bar's trough does, at
# any zoom (the arrow keys move the focus among the buttons).
scroll_by_page_keys() {
  local wanted
  give_keyboard
  read_content
  wanted="$content_x,$((content_y - client_height))"
  xdotool key Next Next Prior
  for _ in $(seq 20); do
    read_content
    [[ "$content_x,$content_y" == "$wanted" ]] && break
    sleep 0.25
  done
  check "$zoom %: Page Down twice and Page Up once scroll a page down" "$content_x,$content_y" "$wanted"
}

# The keys zoom about the client area's middle, which keeps showing the picture pixel it showed
# (exactly so from the natural size up); Plus and Minus on either keyboard, and the =/+ key,
# go a step along the ladder, and 0 back to the natural size.
zoom_by_keys() {
  local middle_x middle_y before key wanted
  give_keyboard
  xdotool key ctrl+0
  expect_zoom 100 "Ctrl+0 gives the natural size back"
  middle_x=$((client_width / 2))
  middle_y=$((client_height / 2))
  before="$((middle_x - content_x)),$((middle_y - content_y))"
  xdotool key ctrl+plus
  expect_zoom 110 "Ctrl+Plus zooms to 110 %"
  check "the client area's middle shows the picture pixel it showed" \
    "$(hit $((middle_x - content_x)) 110),$(hit $((middle_y - content_y)) 110)" "$before"
  for step in ctrl+equal:125 ctrl+KP_Add:150 ctrl+minus:125 ctrl+KP_Subtract:110 ctrl+0:100; do
    key=${step%:*}
    wanted=${step#*:}
    xdotool key "$key"
    expect_zoom "$wanted" "$key zooms to $wanted %"
  done
}

# A notch of Ctrl and the wheel away from the user zooms in a step about the pointer, which
# keeps the picture pixel under it; three thirds of a notch towards the user zoom out a step.
zoom_wheel_about_pointer() {
  local x y before
  read_content
  x=$((client_width * 2 / 3))
  y=$((client_height / 3))
  before="$((x - content_x)),$((y - content_y))"
  zoom_wheel ctrl 120 1 "$x" "$y"
  expect_zoom 110 "a notch of Ctrl+wheel away from the user zooms to 110 %"
  check "the pointer stays over the picture pixel it was over" \
    "$(hit $((x - content_x)) 110),$(hit $((y - content_y)) 110)" "$before"
  zoom_wheel ctrl -40 3 "$x" "$y"
  expect_zoom 100 "three thirds of a notch towards the user zoom back to 100 %"
}

# What Windows tells, through the probe.
read_content() {
  local facts origin size client
  facts=$(probe form "$caption")
  origin=$(fact content_origin "$facts")
  size=$(fact content_size "$facts")
  client=$(fact client "$facts")
  content_x=${origin%,*} content_y=${origin#*,}
  content_width=${size%,*} content_height=${size#*,}
  client_width=${client%,*} client_height=${client#*,}
}
zoom_wheel() { probe wheel "$caption" vertical "$2" "$3" "$1" "$4" "$5" >/dev/null; }
# The window is Windows's active one from its start; without a window manager, X gives no
# window the keyboard until it is told.
give_keyboard() { xdotool windowfocus --sync "$window"; }

start_zoom_panel() {
  open_panel_window
  set_origin "$(probe form "$caption")"
  give_keyboard
}
run_zoom_scenario

start_zoom_panel
zoom_opened
zoom_by_keys
zoom_wheel_about_pointer
zoom_wheel ctrl 120 6 0 0
expect_zoom 250 "six notches of Ctrl+wheel zoom to 250 %"
scroll_by_page_keys
close_program
check "closing the zoomed window ends the program" "$panel_status" 0
check "nothing on the console" "$(cat "$scratch/panel.stdout")" ""

finish_checks
