#!/usr/bin/env bash
# Runs panelview.exe under Wine as a user would, on a virtual X display of its own: once in a
# folder without the picture (the error box comes first, before the window), then in a folder
# that holds it. The windows' rectangles and the box's contents are read on the Windows side
# (window_probe.exe under the same Wine), the icon from the X window; scrolling (three clicks
# on an arrow, a drag of the thumb) and clicks come from xdotool (one while scrolled, one with
# Shift held, one a double click, one dragged out of the window before the release), the
# wheels' fractions of a notch from the probe, and the pixels are read from screenshots taken
# with ImageMagick's `import`.
#   window_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe [DPI]
# DPI sets the desktop's scale (96 is 100 %, 144 is 150 %): the window's designed size, its
# frame and its scroll bars grow with it, the picture stays one screen pixel per picture pixel,
# and every click still hits what it shows. The scale is the prefix's, and the probe sees every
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
source "$here/../checks.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
# The desktop's scale, kept in the prefix's registry.
env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  { echo "cannot set the desktop's scale"; exit 1; }
for tool in Xvfb xdotool xprop import convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/windows_deps.sh installs it)"; exit 1; }
done

scratch=$(mktemp -d)
source "$here/../../scripts/virtual_display.sh"
source "$here/wine_window.sh"
clean_up_on_exit "$scratch"
start_virtual_display "$scratch" 2048x1536x24 || exit 1
wine_wait_for_own_session

# Without the picture: the error box, titled with the program's name, comes first.
mkdir "$scratch/empty"
cp "$program" "$scratch/empty/panelview.exe"
(cd "$scratch/empty" && exec wine panelview.exe) >"$scratch/console.txt" 2>/dev/null &
panel_pid=$!
box=$(wait_for_x_window panelview)
check "error box for a missing picture" "$([[ -n "$box" ]] && echo shown || echo missing)" "shown"
facts=$(probe box panelview)
check "the box's text" "$(fact text "$facts")" "Cannot open file HC-2.bmp."
check "the box's buttons" "$(fact buttons "$facts")" "OK"
check "the box shows an icon" "$(fact icon "$facts")" "1"
check "the box is owned by no window" "$(fact owner "$facts")" "none"
check "no panel window while the box is open" "$(fact visible "$(probe form "$caption")")" "0"
if [[ -n "$box" ]]; then
  xdotool windowfocus --sync "$box" key Return
  window=$(wait_for_x_window "$caption")
  check "the window opens after the box" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
fi
close_program
check "closing the window ends the program" "$panel_status" "0"
check "nothing on the console without the picture" "$(cat "$scratch/console.txt")" ""

# With the picture, in a folder of its own.
open_panel_window
facts=$(probe form "$caption")
check "the desktop's scale" "$(fact screen_dpi "$facts")" "$dpi"
# Designed as 728 x 525 for 96 dpi, the size grows with the scale (the fraction dropped).
check "window place and outer size" "$(fact outer "$facts")" "192,158,$((728 * dpi / 96)),$((525 * dpi / 96))"
check "a taskbar button of its own" "$(fact taskbar_button "$facts")" "1"
check "both scroll bars" "$(fact scroll_bars "$facts")" "1,1"
# The title bar's icon grows with the scale (32 x 32 at 100 %), drawn for that size.
icon_size=$((32 * dpi / 96))
check "the X window carries the title bar's icon" \
  "$(xprop -id "$window" _NET_WM_ICON | grep -o "Icon ($icon_size x $icon_size)" | head -n1)" \
  "Icon ($icon_size x $icon_size)"

set_origin "$facts"

click_at() {  # click_at X Y [xdotool click options]
  local x=$1 y=$2
  shift 2
  xdotool mousemove $((origin_x + x)) $((origin_y + y)) click "$@" 1
  sleep 0.15
}

wait_for_pixel 499 114 "$grey"
check "button 4 marked grey" "$(pixel 499 114)" "$grey"
lamp_4_before=$(pixel 497 59)
check "lamp 4 shows the picture before any press" \
  "$([[ "$lamp_4_before" != "$red" && "$lamp_4_before" != "$white" ]] && echo yes || echo "no: $lamp_4_before")" "yes"

# Three clicks on the vertical bar's lower arrow glide the picture up by three lines of 20
# pixels; a click then lands on the picture pixel it shows.
client=$(fact client "$facts")
bar=$(fact scroll_bar_size "$facts")
arrow_x=$((${client%,*} + bar / 2))
arrow_y=$((${client#*,} - bar / 2))
cp "$shot" "$scratch/unscrolled.png"
for _ in 1 2 3; do click_at "$arrow_x" "$arrow_y"; done
# What showed from client row 60 down then shows from row 0: 600 x 380 pixels are compared.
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
wait_for_region "$scratch/unscrolled.png" 0 60 0 0
check "scrolled by exactly three lines" "$differing" "0"
click_at 499 $((114 - 60))                 # control 4, scrolled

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

# A notch of either wheel scrolls three lines, whether it comes whole or in fractions: three
# thirds of a notch up bring the picture 60 pixels down, and eight eighths on the tilt wheel
# (7.5 pixels each, the half kept for the next) move it 60 pixels to the left.
take_shot
cp "$shot" "$scratch/before_wheel.png"
probe wheel "$caption" vertical 40 3 >/dev/null
wait_for_region "$scratch/before_wheel.png" 0 0 0 60
check "three thirds of a notch scroll three lines" "$differing" "0"
cp "$shot" "$scratch/before_tilt.png"
probe wheel "$caption" horizontal 15 8 >/dev/null
wait_for_region "$scratch/before_tilt.png" 60 0 0 0
check "eight eighths of a notch on the tilt wheel scroll three lines" "$differing" "0"

# A window large enough for the whole picture, so every control can be clicked unscrolled.
probe move "$caption" 0 0 1700 1150
sleep 0.5
set_origin "$(probe form "$caption")"
wait_for_pixel 497 59 "$red"
check "lamp 4 lit by the press while scrolled" "$(pixel 497 59)" "$red"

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
xdotool mousemove 1900 1400
sleep 0.15
xdotool mouseup 1
# Events are handled in order: once the last lamp shows, the earlier ones have been painted.
wait_for_pixel 1127 418 "$red"

check "lamp 4 put out" "$(pixel 497 59)" "$white"
check "lamp 5 lit" "$(pixel 567 60)" "$red"
check "lamp 118 lit" "$(pixel 1047 865)" "$red"
check "lamp 115 lit beside it (Shift)" "$(pixel 1102 865)" "$red"
check "lamp 120 out after a double click" "$(pixel 1063 969)" "$white"
check "lamp 119 lit (counter up)" "$(pixel 1191 968)" "$red"
check "lamp 121 out" "$(pixel 1127 968)" "$white"
check "lamp 58 still lit" "$(pixel 1127 418)" "$red"
check "button 59 keeps the picture's look" "$([[ "$(pixel 1207 465)" != "$grey" ]] && echo yes || echo no)" "yes"
check "the program still runs" "$(kill -0 "$panel_pid" 2>/dev/null && echo yes || echo no)" "yes"
close_program
check "closing the window ends the program" "$panel_status" "0"
check "nothing on the console" "$(cat "$scratch/console.txt")" ""

finish_checks
