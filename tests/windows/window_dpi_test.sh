#!/usr/bin/env bash
# Runs panelview.exe under Wine on a 1920 x 1080 screen at 200 % (192 dpi) whose bottom 40
# rows a taskbar keeps (the work area that the X root window announces): the window, designed
# 728 x 525 at 192,158 and so 1456 x 1050 at this scale, moves up onto the work area and only
# then shrinks to it. Then the window is told that it now lies on a screen at 150 %: the probe
# sends WM_DPICHANGED for 144 dpi with a suggested rectangle, as Windows would (Wine never
# does). The window takes that rectangle whole, the picture keeps one of its pixels per screen
# pixel, and clicks still hit what they show.
#   window_dpi_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe
# Sets the prefix's scale as window_test.sh does, so the two take turns. Exits 77 (skipped)
# when Wine is not installed.
set -uo pipefail
prefix=$1
program=$2
picture=$3
probe_program=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
wine_set_desktop_dpi 192 || exit 1
tools_from=scripts/windows_deps.sh
begin_window_test xprop import convert compare
source "$here/wine_window.sh"
# Without -noreset the server would forget the root window's properties between clients.
start_virtual_display "$scratch" 1920x1080x24 -noreset || exit 1
# The work area as a desktop with a taskbar at the bottom announces it: left, top, width, height.
xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1920,1040
wine_wait_for_own_session

open_panel_window
facts=$(probe form "$caption")
check "the desktop's scale" "$(fact screen_dpi "$facts")" 192
check "the work area leaves out the taskbar" "$(fact work_area "$facts")" "0,0,1920,1040"
# 1456 x 1050 does not fit in 1040 rows: moved up to the top, then 10 rows shorter.
check "the window moved up onto the work area, then shrank" "$(fact outer "$facts")" "192,0,1456,1040"

# Unscrolled, the client area shows the picture from its corner.
set_origin "$facts"
wait_for_pixel 499 114 "$grey"
check "button 4 marked grey" "$(pixel 499 114)" "$grey"
convert "$shot" -crop "600x380+$origin_x+$origin_y" +repage "$scratch/before.png"

# Windows suggests the window's size scaled by 144 / 192, somewhere on the new screen.
probe dpi "$caption" 144 400 100 1092 780 >/dev/null
facts=$(probe form "$caption")
check "the window takes the suggested rectangle whole" "$(fact outer "$facts")" "400,100,1092,780"
check "both scroll bars after the change" "$(fact scroll_bars "$facts")" "1,1"
set_origin "$facts"
take_shot
convert "$shot" -crop "600x380+$origin_x+$origin_y" +repage "$scratch/after.png"
check "the picture keeps its pixels" "$(compare -metric AE "$scratch/before.png" "$scratch/after.png" null: 2>&1)" 0

click_at() {  # click_at X Y: a left click at picture pixel (X, Y), the window unscrolled
  xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1
  sleep 0.15
}
click_at 499 114  # control 4
wait_for_pixel 497 59 "$red"
check "a click lights lamp 4" "$(pixel 497 59)" "$red"
click_at 570 114  # control 5 takes over
wait_for_pixel 567 60 "$red"
check "the next click lights lamp 5" "$(pixel 567 60)" "$red"
check "and puts out lamp 4" "$(pixel 497 59)" "$white"

close_program
check "closing the window ends the program" "$panel_status" "0"
check "nothing on the console" "$(cat "$scratch/panel.stdout")" ""

finish_checks
