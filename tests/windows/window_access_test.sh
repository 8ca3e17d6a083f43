#!/usr/bin/env bash
# Reads panelview.exe's panel under Wine as a screen reader does, from another process, on a
# virtual X display of its own: accessible_probe.exe asks the image's window for its object
# (Microsoft Active Accessibility) and reads the 124 children, one per control, with the name
# made from its section, the role of its kind, its state (checked while lit, focused, scrolled
# out of view) and its place on the screen, which follows scrolling and zoom; it hit-tests and
# navigates among them, moves the focus to one, and presses one, which lights its lamp on the
# screen and sends a state change for each lamp it changed but the focus only for itself.
#   window_access_test.sh WINEPREFIX PANELVIEW.exe PICTURE WINDOW_PROBE.exe ACCESSIBLE_PROBE.exe [DPI]
# DPI sets the desktop's scale (96 is 100 %, 144 is 150 %); the places are the screen's pixels
# at every scale. The scale is the prefix's: this test takes turns with the other window tests
# (CTest's RESOURCE_LOCK). Exits 77 (skipped) when Wine is not installed.
set -uo pipefail
prefix=$1
program=$2
picture=$3
probe_program=$4
accessible_program=$5
dpi=${6:-96}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
wine_set_desktop_dpi "$dpi" || exit 1
line=$((20 * dpi / 96))
tools_from=scripts/windows_deps.sh
begin_window_test import convert
source "$here/wine_window.sh"
start_virtual_display "$scratch" 2048x1536x24 || exit 1
wine_wait_for_own_session

accessible() { wine "$accessible_program" "$@" 2>/dev/null | tr -d '\r'; }
# child_fact ID FIELD: field FIELD (1 name, 2 role, 3 states, 4 place, 5 default action) of child
# ID's line, read anew.
child_fact() { accessible child "$caption" "$1" | cut -d'|' -f$(($2 + 1)); }
# Whether child ID's states hold STATE now: "yes" or "no".
has_state() { [[ ",$(child_fact "$1" 3)," == *",$2,"* ]] && echo yes || echo no; }
# The place on the screen of LEFT,TOP,RIGHT,BOTTOM in the client area (its right and bottom
# outside), as accLocation gives it: left,top,width,height.
on_screen() {
  local IFS=,
  set -- $1
  echo "$((origin_x + $1)),$((origin_y + $2)),$(($3 - $1)),$(($4 - $2))"
}

open_panel_window
set_origin "$(probe form "$caption")"
wait_for_pixel 499 114 "$grey"
tree=$(accessible tree "$caption")

# The image's own object, and its children as a screen reader walks them.
check "one child per control" "$(fact count "$tree")" 124
check "the image is named after its window, in the role of a client area" "$(fact self "$tree" | cut -d'|' -f1,2)" \
  "Control panel|client"
check "the image's parent is its window's own object" "$([[ -n "$(fact parent "$tree")" &&
  "$(fact parent "$tree")" != none ]] && echo yes || echo no)" yes
check "the first and the last child" "$(fact first "$tree") $(fact last "$tree")" "1 124"
check "the focus starts on the first stand-alone button, control 16" "$(fact focus "$tree")" 17
check "every child is focusable and pressed by its default action" \
  "$(grep '^child=' <<<"$tree" | awk -F'|' '$4 ~ /focusable/ && $6 == "Press"' | wc -l)" 124

# A name that says where the control is and what it does, and the role of its section's kind.
name_cases="5|Selector 1, button 1 of 4|radiobutton
17|On/off button 1|checkbutton
59|Momentary button|pushbutton
118|Coupled selector, button 1 of 7|radiobutton
122|Counter, down|pushbutton
120|Counter, up|pushbutton
104|Unlit row, button 1 of 9|pushbutton"
while IFS='|' read -r id name role; do
  check "control $((id - 1)): its name and role" "$(grep "^child=$id|" <<<"$tree" | cut -d'|' -f2,3)" "$name|$role"
done <<<"$name_cases"

# Unscrolled at the natural size, control 4's button (473,100 to 525,129, every edge of it
# inside) is where the screen shows it; control 120 lies beyond the client area.
check "control 4's place on the screen" "$(child_fact 5 4)" "$(on_screen 473,100,526,130)"
check "control 4 is in view" "$(has_state 5 offscreen)" no
check "control 120, beyond the client area, is off screen" "$(has_state 121 offscreen)" yes
check "a hit test on control 4 finds its child" "$(fact hit "$(accessible hit "$caption" 499 114)")" 5
check "a hit test beside every button finds the image itself" "$(fact hit "$(accessible hit "$caption" 5 5)")" self
next=$(accessible next "$caption" 5)
check "the children before and after control 4's" "$(fact previous "$next") $(fact next "$next")" "4 6"
next=$(accessible next "$caption" 124)
check "nothing after the last child" "$(fact next "$next")" none

# A click lights control 4, which a screen reader reads as checked, and gives it the focus.
xdotool mousemove $((origin_x + 499)) $((origin_y + 114)) click 1
wait_for_pixel 497 59 "$red"
check "the click lights lamp 4" "$(pixel 497 59)" "$red"
check "control 4 is checked once lit" "$(has_state 5 checked)" yes
check "control 4 has the focus after the click" "$(has_state 5 focused)" yes
check "control 5 is not checked" "$(has_state 6 checked)" no

# A screen reader moves the focus, then presses control 5: its lamp lights on the screen and
# control 4's goes out. A state change comes for each, the focus only for the control pressed.
accessible focus "$caption" 59
check "the screen reader moved the focus to the momentary button" "$(fact focus "$(accessible tree "$caption")")" 59
check "the focus left control 4" "$(has_state 5 focused)" no
events=$(accessible press "$caption" 6)
check "the press went through" "$(fact pressed "$events")" yes
wait_for_pixel 567 60 "$red"
check "the press lights lamp 5 on the screen" "$(pixel 567 60)" "$red"
check "and puts out lamp 4" "$(pixel 497 59)" "$white"
check "a state change for each lamp that changed" \
  "$(sed -n 's/^event=statechange //p' <<<"$events" | sort -n | tr '\n' ' ')" "5 6 "
check "the focus only for the control pressed" "$(sed -n 's/^event=focus //p' <<<"$events" | tr '\n' ' ')" "6 "
check "control 5 is checked and focused" "$(has_state 6 checked),$(has_state 6 focused)" yes,yes

# The places follow the scrolling: a notch of the wheel, three lines down.
probe wheel "$caption" vertical -120 1 >/dev/null
for _ in $(seq 20); do
  [[ "$(fact content_origin "$(probe form "$caption")")" == "0,-$((3 * line))" ]] && break
  sleep 0.25
done
check "scrolled three lines down, control 4 is three lines higher" "$(child_fact 5 4)" \
  "$(on_screen 473,$((100 - 3 * line)),526,$((130 - 3 * line)))"

# And the zoom: a step of Ctrl+Plus to 110 %, where device pixel c of the content shows picture
# pixel floor((c + 1/2) / 1.1); the button's edges land on the first device pixels that show them.
xdotool windowfocus --sync "$window" key ctrl+plus
for _ in $(seq 20); do
  [[ "$(fact content_size "$(probe form "$caption")")" == 1719,1141 ]] && break
  sleep 0.25
done
facts=$(probe form "$caption")
check "zoomed to 110 %" "$(fact content_size "$facts")" 1719,1141
content=$(fact content_origin "$facts")
first_device() { echo $(((2 * $1 * 110 - 100 + 199) / 200)); }  # the first device pixel of picture pixel $1
check "zoomed, control 4 grows with the picture" "$(child_fact 5 4)" \
  "$(on_screen $((${content%,*} + $(first_device 473))),$((${content#*,} + $(first_device 100))),$((${content%,*} + \
    $(first_device 526))),$((${content#*,} + $(first_device 130))))"

close_program
check "closing the window ends the program" "$panel_status" 0
check "nothing on the console" "$(cat "$scratch/panel.stdout")" ""

finish_checks
