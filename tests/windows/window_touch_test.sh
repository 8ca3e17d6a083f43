#!/usr/bin/env bash
# Touches panelview.exe's panel under Wine, on a virtual X display of its own: Xvfb has no touch
# screen, so window_probe.exe posts the pointer messages that Windows sends for fingers
# (WM_POINTERDOWN and WM_POINTERUP, the pointer's id in wParam and its place on the screen in
# lParam) to the image's window, and the lamps are read on screenshots. One finger owns a press:
# a second one while it is down presses and releases nothing, lifting the first anywhere is its
# release (the momentary button, control 58, goes out only when it is lifted over it), and a
# touch that the system cancels releases nothing. The window also tells the system to make no
# right click of a press and hold, no flicks and no feedback of the pen's taps.
#   window_touch_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe
# Sets the prefix's scale to 100 %, so it takes turns with the other window tests (CTest's
# RESOURCE_LOCK). Exits 77 (skipped) when Wine is not installed.
set -uo pipefail
prefix=$1
program=$2
picture=$3
probe_program=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
wine_set_desktop_dpi 96 || exit 1
tools_from=scripts/windows_deps.sh
begin_window_test import convert
source "$here/wine_window.sh"
start_virtual_display "$scratch" 2048x1536x24 || exit 1
wine_wait_for_own_session

# The buttons' middles and their lamps, in picture pixels: the momentary button, the first
# button of selector 1, and the stand-alone control 16, whose clicks by the mouse mark where
# the program has got to.
momentary=1128,466 momentary_lamp=1127,418
selector=499,114 selector_lamp=497,59
sentinel=224,118 sentinel_lamp=222,62

touch() {  # touch down|up|cancel POINTER X,Y
  probe touch "$caption" "$1" "$2" "${3%,*}" "${3#*,}" >/dev/null
}
lamp() {  # lamp X,Y: lit or dark on a new screenshot
  screenshot
  [[ "$(pixel "${1%,*}" "${1#*,}")" == "$red" ]] && echo lit || echo dark
}
# Waits up to about five seconds for the lamp at X,Y to be WANTED (lit or dark).
wait_for_lamp() {
  for _ in $(seq 25); do
    [[ "$(lamp "$1")" == "$2" ]] && return
    sleep 0.2
  done
}
# Clicks the sentinel and waits for its lamp to change: the program handles what was posted
# before the click first, and paints it with the click's own lamp.
handled() {
  local before
  before=$(lamp "$sentinel_lamp")
  xdotool mousemove $((origin_x + ${sentinel%,*})) $((origin_y + ${sentinel#*,})) click 1
  for _ in $(seq 25); do
    [[ "$(lamp "$sentinel_lamp")" != "$before" ]] && return
    sleep 0.2
  done
  echo "FAIL the sentinel's lamp did not change"
  failures=$((failures + 1))
}

open_panel_window
# Large enough for the whole picture, so that nothing scrolls and its pixels are the client's.
probe move "$caption" 0 0 1700 1150
sleep 0.5
set_origin "$(probe form "$caption")"
wait_for_pixel 499 114 "$grey"

gestures=$(probe gesture "$caption" "${momentary%,*}" "${momentary#*,}")
check "a press and hold makes no right click" "$(fact press_and_hold "$gestures")" off
check "no flicks" "$(fact flicks "$gestures")" off
check "no feedback of the pen's taps" "$(fact pen_tap_feedback "$gestures")" off

touch down 1 "$momentary"
wait_for_lamp "$momentary_lamp" lit
check "a finger on the momentary button lights it" "$(lamp "$momentary_lamp")" lit
touch down 2 "$selector"
handled
check "a second finger while the first is down presses nothing" "$(lamp "$selector_lamp")" dark
touch up 2 "$momentary"
handled
check "lifting the second finger over the momentary button releases nothing" "$(lamp "$momentary_lamp")" lit
touch up 1 -40,-40
handled
check "the first finger lifted outside the window leaves the momentary button lit" "$(lamp "$momentary_lamp")" lit

# The first finger's lift was its release: the next finger presses again, and lifted over the
# momentary button puts it out.
touch down 3 "$momentary"
touch up 3 "$momentary"
wait_for_lamp "$momentary_lamp" dark
check "a new finger lifted over the momentary button puts it out" "$(lamp "$momentary_lamp")" dark

# A touch that the system cancels releases nothing, and no longer owns the press.
touch down 4 "$momentary"
wait_for_lamp "$momentary_lamp" lit
touch cancel 4 "$momentary"
handled
check "a cancelled touch over the momentary button leaves it lit" "$(lamp "$momentary_lamp")" lit
touch down 5 "$selector"
touch up 5 "$selector"
wait_for_lamp "$selector_lamp" lit
check "after the cancel a finger presses again" "$(lamp "$selector_lamp")" lit

close_program
check "closing the window ends the program" "$panel_status" 0
check "nothing on the console" "$(cat "$scratch/panel.stdout")" ""

finish_checks
