#!/usr/bin/env bash
# Runs panelview.exe under Wine as a user would, on a virtual X display of its own, through the
# scenario that the Linux program runs too (tests/end_to_end_scenario.sh): once in a folder
# without the picture (the error box comes first, before the window), then in a folder that
# holds it, and twice more with other settings of the wheel. The windows' rectangles, the
# box's contents and where the scrolled content stands are read on the Windows side
# (window_probe.exe under the same Wine), the icon from the X window; before the scenario's
# clicks, scrolling (three clicks on an arrow, a drag of the thumb) comes from xdotool, with
# control 4 pressed while scrolled, and the wheels' fractions of a notch from the probe.
#   window_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe [DPI]
# DPI sets the desktop's scale (96 is 100 %, 144 is 150 %): the window's designed size, its
# frame, its scroll bars and a line of scrolling (20 pixels at 100 %) grow with it, the picture
# stays one screen pixel per picture pixel, and every click still hits what it shows. The scale is the prefix's, and the probe sees every
# window of it: two of these tests must not share a prefix at the same time (CTest lets them
# take turns); other programs may run in it beside them. Exits 77 (skipped) when Wine is not
# installed.
set -uo pipefail
prefix=$1
program=$2
picture=$3
probe_program=$4
dpi=${5:-96}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/../end_to_end_scenario.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
wine_set_desktop_dpi "$dpi" || exit 1
# The user's settings of the wheel, as the desktop keeps them: lines a notch for the wheel (-1:
# a page a notch, 0: none) and characters for the tilt wheel. A program reads them once, at its
# first turn of a wheel, so each setting gets a run of its own.
set_wheel() {  # set_wheel LINES CHARACTERS
  env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v WheelScrollLines /t REG_SZ /d "$1" /f >/dev/null 2>&1 &&
    env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v WheelScrollChars /t REG_SZ /d "$2" /f >/dev/null 2>&1 ||
    { echo "cannot set the wheel's setting"; exit 1; }
}
set_wheel 3 3
line=$((20 * dpi / 96))
tools_from=scripts/windows_deps.sh
begin_window_test xprop import convert compare
source "$here/wine_window.sh"
start_virtual_display "$scratch" 2048x1536x24 || exit 1
wine_wait_for_own_session

# The program runs from a folder of its own, as a user keeps it.
start_panel() {
  mkdir -p "$1"
  cp "$program" "$1/panelview.exe"
  start_program_in "$1" "$2" wine panelview.exe
}

# The box's contents and owner, as Windows sees them.
check_error_box() {
  local facts
  facts=$(probe box panelview)
  check "the box's text" "$(fact text "$facts")" "Cannot open file HC-2.bmp."
  check "the box's buttons" "$(fact buttons "$facts")" "OK"
  check "the box shows an icon" "$(fact icon "$facts")" "1"
  check "the box is owned by no window" "$(fact owner "$facts")" "none"
  check "no panel window on the Windows side while the box is open" "$(fact visible "$(probe form "$caption")")" "0"
}

check_opened_window() {
  facts=$(probe form "$caption")
  check "the desktop's scale" "$(fact screen_dpi "$facts")" "$dpi"
  # Designed as 728 x 525 for 96 dpi, the size grows with the scale (the fraction dropped).
  check "window place and outer size" "$(fact outer "$facts")" "192,158,$((728 * dpi / 96)),$((525 * dpi / 96))"
  check "a taskbar button of its own" "$(fact taskbar_button "$facts")" "1"
  check "both scroll bars" "$(fact scroll_bars "$facts")" "1,1"
  # The title bar's icon grows with the scale (32 x 32 at 100 %), drawn for that size.
  local icon_size=$((32 * dpi / 96))
  check "the X window carries the title bar's icon" \
    "$(xprop -id "$window" _NET_WM_ICON | grep -o "Icon ($icon_size x $icon_size)" | head -n1)" \
    "Icon ($icon_size x $icon_size)"
  set_origin "$facts"
}

# Where the content stands: the scroll position, "x,y".
scrolled_to() {
  local origin
  origin=$(fact content_origin "$(probe form "$caption")")
  echo "$((-${origin%,*})),$((-${origin#*,}))"
}
# Waits up to about five seconds for the content to stand at POSITION ("x,y").
wait_for_scroll() {
  for _ in $(seq 20); do
    [[ "$(scrolled_to)" == "$1" ]] && return
    sleep 0.25
  done
}

# What showed from client row 3 lines down then shows from row 0: 600 x 380 pixels are compared.
region() {  # region SHOT LEFT TOP: 600 x 380 pixels of the client area from (LEFT, TOP), as a file
  local cut
  cut="$scratch/region-$(basename "$1" .png)-$2-$3.png"
  convert "$1" -crop "600x380+$((origin_x + $2))+$((origin_y + $3))" +repage "$cut"
  echo "$cut"
}
# Takes screenshots until the region of BEFORE at (LEFT, TOP) shows at (LEFT2, TOP2), for up
# to about ten seconds; sets differing to the number of pixels that still differ.
wait_for_region() {  # wait_for_region BEFORE LEFT TOP LEFT2 TOP2
  for _ in $(seq 20); do
    take_shot
    differing=$(compare -metric AE "$(region "$1" "$2" "$3")" "$(region "$shot" "$4" "$5")" null: 2>&1)
    [[ "$differing" == 0 ]] && return
  done
}

# Control 4 is pressed while the picture is scrolled, and the scroll bars and wheels are
# tried around that press.
press_control_4() {
  # Three clicks on the vertical bar's lower arrow glide the picture up by three lines (of 20
  # pixels at 100 %); a click then lands on the picture pixel it shows.
  local client bar arrow_x arrow_y moved before
  client=$(fact client "$facts")
  bar=$(fact scroll_bar_size "$facts")
  arrow_x=$((${client%,*} + bar / 2))
  arrow_y=$((${client#*,} - bar / 2))
  cp "$shot" "$scratch/unscrolled.png"
  for _ in 1 2 3; do click_at "$arrow_x" "$arrow_y"; done
  wait_for_region "$scratch/unscrolled.png" 0 $((3 * line)) 0 0
  check "scrolled by exactly three lines" "$differing" "0"
  check "three lines of 20 pixels at 100 %, more at a larger scale" "$(scrolled_to)" "0,$((3 * line))"
  click_at 499 $((114 - 3 * line))           # control 4, scrolled

  # Tracking: the contents follow the thumb while it is dragged, before the button is let go.
  take_shot
  cp "$shot" "$scratch/before_drag.png"
  xdotool mousemove $((origin_x + arrow_x)) $((origin_y + bar + 100)) mousedown 1
  sleep 0.15
  xdotool mousemove $((origin_x + arrow_x)) $((origin_y + bar + 200))
  for _ in $(seq 20); do
    take_shot
    moved=$(compare -metric AE "$(region "$scratch/before_drag.png" 0 0)" "$(region "$shot" 0 0)" null: 2>&1)
    [[ "$moved" != 0 ]] && break
  done
  xdotool mouseup 1
  check "the contents follow the dragged thumb" "$([[ "$moved" =~ ^[0-9]+$ && "$moved" -gt 0 ]] && echo yes || echo no)" "yes"

  # A notch of either wheel scrolls three lines, the desktop's setting, whether it comes whole or
  # in fractions: three thirds of a notch up bring the picture three lines down, and eight
  # eighths on the tilt wheel (7.5 pixels each at 100 %, the half kept for the next) move it
  # three lines to the left.
  take_shot
  cp "$shot" "$scratch/before_wheel.png"
  before=$(scrolled_to)
  probe wheel "$caption" vertical 40 3 >/dev/null
  wait_for_region "$scratch/before_wheel.png" 0 0 0 $((3 * line))
  check "three thirds of a notch scroll three lines" "$differing" "0"
  check "three lines of the wheel as many pixels as three clicks on an arrow" \
    "$(scrolled_to)" "${before%,*},$((${before#*,} - 3 * line))"
  cp "$shot" "$scratch/before_tilt.png"
  probe wheel "$caption" horizontal 15 8 >/dev/null
  wait_for_region "$scratch/before_tilt.png" $((3 * line)) 0 0 0
  check "eight eighths of a notch on the tilt wheel scroll three lines" "$differing" "0"
}

enlarge_window() {
  probe move "$caption" 0 0 1700 1150
  sleep 0.5
  set_origin "$(probe form "$caption")"
}

run_without_picture
run_with_picture "$picture"

# The wheel under other settings, a run each: with one line a notch a notch moves one line and,
# with no characters, the tilt wheel nothing; in page mode a notch moves a page, the client
# area's height (in a window low enough for a page to stay short of the picture's end).
start_with_wheel() {  # start_with_wheel LINES CHARACTERS FOLDER
  set_wheel "$1" "$2"
  start_panel "$scratch/$3" "$picture"
  [[ -n "$(wait_for_x_window "$caption")" ]] || { echo "FAIL the panel window did not appear"; exit 1; }
  sleep 0.5
}
start_with_wheel 1 0 wheel_one_line
probe wheel "$caption" horizontal 120 1 >/dev/null
probe wheel "$caption" vertical -120 1 >/dev/null
wait_for_scroll "0,$line"
check "one line a notch: a notch moves one line; no characters: the tilt wheel stays" "$(scrolled_to)" "0,$line"
close_program
start_with_wheel -1 3 wheel_page
probe move "$caption" 192 158 700 500
sleep 0.5
page=$(fact client "$(probe form "$caption")")
probe wheel "$caption" vertical -120 1 >/dev/null
wait_for_scroll "0,${page#*,}"
check "a page a notch: a notch moves a page" "$(scrolled_to)" "0,${page#*,}"
close_program
set_wheel 3 3

finish_checks
