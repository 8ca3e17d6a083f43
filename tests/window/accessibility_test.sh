#!/usr/bin/env bash
# Runs the built panel program on a virtual X display of its own, on a session bus of its own
# with AT-SPI's accessibility bus (at-spi2-core's launcher), and reads it as a screen reader
# does, through accessibility_probe.py on the system's Python with pyatspi: the window's tree
# down to the image and its 124 buttons, their names, roles and states (a button lit by a click
# is checked), their rectangles on the screen as they move with the wheel and grow with a step
# of the zoom, the hit test, and the press action, which lights the button (its lamp turns red
# on a screenshot), tells the state changes of every lamp it changed and moves the focus to
# that button alone. Then the keyboard: Home and Space light a button, and screenshots at 100 %
# and at 200 % show the focus ring outside it, in the highlight colour, as wide as the zoom
# makes it; the two are kept side by side in focus_ring.png in the scratch folder.
#   accessibility_test.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
here=$(dirname "$0")
source "$here/../window_helpers.sh"

# A session bus of its own, so that neither the program nor the probe reaches the desktop's
# screen reader; the bus ends with the script.
if [[ -z "${PANEL_OWN_SESSION_BUS:-}" ]]; then
  need_tools dbus-run-session
  # The bus daemon says on every start that it cannot raise its limit on open files.
  PANEL_OWN_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE

# pyatspi is a package of the system's Python, not of whichever python3 comes first on PATH.
python=/usr/bin/python3
[[ -x "$python" ]] && "$python" -c 'import pyatspi' 2>/dev/null ||
  { echo "missing python3-pyatspi for $python ($tools_from installs it)"; exit 1; }
bus_launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x "$candidate" ]] && bus_launcher=$candidate && break
done
[[ -n "$bus_launcher" ]] || { echo "missing at-spi-bus-launcher (at-spi2-core; $tools_from installs it)"; exit 1; }

begin_window_test import convert
# The launcher ends with its bus first: clean_up waits for every process the script started.
launcher_pid=""
trap '[[ -z "$launcher_pid" ]] || kill "$launcher_pid" 2>/dev/null || true; clean_up' EXIT
start_virtual_display "$scratch" 2048x1536x24
# The accessibility bus's socket goes into the scratch folder, not the user's own folders.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$bus_launcher" --launch-immediately >"$scratch/bus_launcher.log" 2>&1 &
launcher_pid=$!

probe() { "$python" "$here/accessibility_probe.py" "$@"; }
# The child's rectangle on the screen, into the variables BOX_X, BOX_Y, BOX_W and BOX_H, and
# as one word, box.
read_box() {
  read -r BOX_X BOX_Y BOX_W BOX_H <<<"$(probe extents "$1")"
  box="$BOX_X $BOX_Y $BOX_W $BOX_H"
}
# The same, read again for up to five seconds while it is still BEFORE: the program handles the
# display's events and the bus's questions in an order of its own.
read_box_after() {  # read_box_after INDEX BEFORE
  local tries=25
  read_box "$1"
  while [[ "$box" == "$2" ]] && ((tries-- > 0)); do
    sleep 0.2
    read_box "$1"
  done
}
# Whether STATE is among the states of child INDEX.
has_state() {  # has_state INDEX STATE
  [[ ",$(probe states "$1")," == *",$2,"* ]] && echo yes || echo no
}
# The colour of screen pixel (X, Y) on the last screenshot.
screen_at() { image_colours "$shot" "$1" "$2"; }
# A turn of the wheel over client pixel (0, 0), NOTCHES away from the user (negative: towards),
# with the keys KEYS held (none: "").
wheel_at_corner() {  # wheel_at_corner NOTCHES KEYS
  local button=4 count=$1
  ((count < 0)) && button=5 count=$((-count))
  xdotool mousemove "$origin_x" "$origin_y"
  [[ -z "$2" ]] || xdotool keydown "$2"
  xdotool click --repeat "$count" --delay 80 "$button"
  [[ -z "$2" ]] || xdotool keyup "$2"
}
# The focus ring around the box BOX_X, BOX_Y, BOX_W, BOX_H on the last screenshot: the colour
# of the pixels just outside each edge and WIDTH pixels out, one word if all are the same, and
# whether the pixels beyond the ring, and just inside the box, are not that colour.
ring_colour() {  # ring_colour WIDTH
  local width=$1 middle_x=$((BOX_X + BOX_W / 2)) middle_y=$((BOX_Y + BOX_H / 2)) colours
  colours=$(image_colours "$shot" $((BOX_X - 1)) "$middle_y" $((BOX_X - width)) "$middle_y" \
    $((BOX_X + BOX_W)) "$middle_y" $((BOX_X + BOX_W + width - 1)) "$middle_y" "$middle_x" $((BOX_Y - 1)) \
    "$middle_x" $((BOX_Y - width)) "$middle_x" $((BOX_Y + BOX_H)) "$middle_x" $((BOX_Y + BOX_H + width - 1)))
  [[ $(tr ' ' '\n' <<<"$colours" | sort -u | wc -l) == 1 ]] && ring=${colours%% *} || ring="mixed: $colours"
  beyond=$(image_colours "$shot" $((BOX_X - width - 1)) "$middle_y" "$middle_x" $((BOX_Y + BOX_H + width)))
  inside=$(image_colours "$shot" "$BOX_X" "$middle_y" "$middle_x" $((BOX_Y + BOX_H - 1)))
}

# The part of the last screenshot from the lamp's top (LAMP_TOP on the screen) down to below the
# box BOX_X, BOX_Y, BOX_W, BOX_H, as NAME.png in the scratch folder.
keep_button_and_lamp() {  # keep_button_and_lamp NAME LAMP_TOP
  local top=$(($2 - 10))
  convert "$shot" -crop $((BOX_W + 40))x$((BOX_Y + BOX_H + 20 - top))+$((BOX_X - 20))+$top +repage "$scratch/$1.png"
}

open_panel_on_display "$scratch/panel" "$picture" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
# X gives the keyboard to the window under the pointer; the focused part needs an active window.
xdotool mousemove $((origin_x + 5)) $((origin_y + 5)) windowfocus --sync "$window"
wait_for_pixel 499 114 "$grey"

# The tree: the window by its caption, the image named as a panel, one child per button.
probe tree >"$scratch/tree.txt"
check "the window is named by its caption" "$(sed -n 's/^window //p' "$scratch/tree.txt")" "$panel_caption|filler"
check "the image is a panel of 124 buttons" "$(sed -n 's/^image //p' "$scratch/tree.txt")" "Control panel|image|124"
check "one line per child" "$(grep -c '^child ' "$scratch/tree.txt")" 124
child_line() { sed -n "s/^child $1|//p" "$scratch/tree.txt"; }
# A stand-alone button is a check box, a one-of-N selector's buttons radio buttons, the
# momentary button, the counter and the row that never lights push buttons (Qt 6.4 has no
# toggle button). Every one is focusable; the first stand-alone button has the focus.
check "control 16" "$(child_line 16)" "check box|On/off button 1|enabled,focusable,focused,sensitive,showing,visible"
check "control 4" "$(child_line 4)" "radio button|Selector 1, button 1 of 4|enabled,focusable,sensitive,showing,visible"
check "control 58" "$(child_line 58 | cut -d'|' -f1,2)" "push button|Momentary button"
check "control 119" "$(child_line 119 | cut -d'|' -f1,2)" "push button|Counter, up"
check "control 103" "$(child_line 103 | cut -d'|' -f1,2)" "push button|Unlit row, button 1 of 9"
check "no child is checked before a press" "$(grep -c 'checked' "$scratch/tree.txt" || true)" 0
check "every child is focusable" "$(grep -c 'focusable' "$scratch/tree.txt")" 124
# Outside the client area of the window as it opens (728 x 525): offscreen, so not showing.
check "control 58, outside the client area, is not showing" "$(has_state 58 showing)" no

# Control 4 (473, 100)-(525, 129), every edge inclusive, where the picture's corner is at the
# client area's: its rectangle on the screen, the hit test there, and checked once a click lit it.
read_box 4
check "control 4's rectangle on the screen" "$box" \
  "$((origin_x + 473)) $((origin_y + 100)) 53 30"
check "the hit test at control 4's middle" "$(probe at $((BOX_X + BOX_W / 2)) $((BOX_Y + BOX_H / 2)))" 4
check "the hit test between buttons" "$(probe at $((origin_x + 530)) $((origin_y + 115)))" -1
xdotool mousemove $((BOX_X + BOX_W / 2)) $((BOX_Y + BOX_H / 2)) click 1
wait_for_pixel 497 59 "$red"
check "a click lights control 4" "$(pixel 497 59)" "$red"
check "control 4 is checked after the click" "$(has_state 4 checked)" yes

# The rectangles follow the content: three lines (60 pixels) down with a notch of the wheel,
# back with one the other way, and larger by a step of the zoom about the client's corner.
read_box 15
natural=$box
wheel_at_corner -1 ""
read_box_after 15 "$natural"
check "a notch of the wheel moves control 15's rectangle up" "$box" "$((origin_x + 266)) $((origin_y + 102 - 60)) 53 31"
moved=$box
wheel_at_corner 1 ""
read_box_after 15 "$moved"
check "and a notch back brings it back" "$box" "$natural"
wheel_at_corner 1 ctrl
read_box_after 15 "$natural"
# At 110 % picture pixel p starts at device pixel ceil(1.1 p) or so: within a pixel.
check "a step of the zoom grows control 15's rectangle" \
  "$(((BOX_W >= 58 && BOX_W <= 59 && BOX_H >= 34 && BOX_H <= 35 && BOX_X - origin_x >= 292 && BOX_X - origin_x <= 293)) &&
    echo grown || echo "$box")" grown
zoomed=$box
wheel_at_corner -1 ctrl
read_box_after 15 "$zoomed"
check "and the natural size brings it back" "$box" "$natural"

# The press action on control 5 of the same selector: it takes the light from 4, each lamp's
# change is told as a change of the checked state, and only 5, the one operated, takes the
# focus (from 4, which the click gave it).
probe press 5 >"$scratch/press.txt"
check "the one action is Press" "$(sed -n 's/^action //p' "$scratch/press.txt")" Press
check "each lamp's change is told as a change of checked" "$(grep '^checked' "$scratch/press.txt" | tr '\n' ';')" \
  "checked 4 0;checked 5 1;"
check "only control 5 takes the focus" "$(grep '^focused .* 1$' "$scratch/press.txt" | tr '\n' ';')" "focused 5 1;"
wait_for_pixel 567 60 "$red"
check "the press action lights control 5's lamp" "$(pixel 567 60)" "$red"
check "and puts out control 4's" "$(pixel 497 59)" "$white"
check "control 5 is checked and focused" "$(has_state 5 checked) $(has_state 5 focused)" "yes yes"
check "control 4 is neither" "$(has_state 4 checked) $(has_state 4 focused)" "no no"

# The keyboard: Home goes to the selector's first button, 4, Space lights it; the ring, which
# the keyboard brings up, is drawn outside its rectangle, two pixels wide at 100 %. The window
# is made large enough to show the button at 200 % too.
xdotool windowsize "$window" 1700 1150
sleep 0.5
xdotool key Home key space
wait_for_pixel 497 59 "$red"
check "Home and Space light control 4" "$(pixel 497 59)" "$red"
check "control 4 is checked and focused again" "$(has_state 4 checked) $(has_state 4 focused)" "yes yes"
read_box 4
ring_colour 2
highlight=$ring
check "100 %: the ring is not the picture's grey or the panel's colours" \
  "$([[ "$ring" != "$grey" && "$ring" != "$red" && "$ring" != "$white" && "$ring" != mixed* ]] && echo yes ||
    echo "no: $ring")" yes
check "100 %: the ring is two pixels wide" \
  "$([[ " $beyond " != *" $ring "* ]] && echo yes || echo "no: $beyond")" yes
check "100 %: the button itself shows no ring" "$([[ " $inside " != *" $ring "* ]] && echo yes || echo "no")" yes
keep_button_and_lamp ring_100 $((origin_y + 57))

# Five notches with Ctrl over the client's corner: 200 %, the picture's corner kept. The ring
# stays around the focused button, four pixels wide now.
before=$box
wheel_at_corner 5 ctrl
read_box_after 4 "$before"
check "200 %: control 4's rectangle doubled" "$((BOX_X - origin_x)) $((BOX_Y - origin_y)) $BOX_W $BOX_H" \
  "946 200 106 60"
wait_for_pixel $((2 * 497)) $((2 * 59)) "$red"
check "200 %: control 4's lamp is lit" "$(pixel $((2 * 497)) $((2 * 59)))" "$red"
ring_colour 4
check "200 %: the ring in the same colour on every side" "$ring" "$highlight"
check "200 %: the ring is four pixels wide" \
  "$([[ " $beyond " != *" $ring "* ]] && echo yes || echo "no: $beyond")" yes
check "200 %: the button itself shows no ring" "$([[ " $inside " != *" $ring "* ]] && echo yes || echo "no")" yes
keep_button_and_lamp ring_200 $((origin_y + 2 * 57))
# The screenshot that shows the ring outside the lit button at both sizes.
convert "$scratch/ring_100.png" "$scratch/ring_200.png" -background white -gravity center +append \
  "$scratch/focus_ring.png"
check "the screenshot of the ring is kept" "$([[ -s "$scratch/focus_ring.png" ]] && echo yes || echo no)" yes

close_window_and_check "closing the window ends the program" "$window"
finish_checks
