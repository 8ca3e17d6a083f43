# One scenario through every kind of the panel's sections, driven once by the keyboard alone
# and once by the mouse, with the lamps compared after every step: the keyboard's Space is the
# mouse's press on key down and its release on key up, each with the Shift of its moment. Run
# by the Linux program's test (tests/window/e2e_keyboard.sh) and the Windows program's under
# Wine (tests/windows/window_keyboard_test.sh), on a display of 2048 x 1536 at least. Sourced
# after tests/window_helpers.sh; the test defines
#   start_keyboard_panel  starts the program with the picture in a window that shows all of it,
#                         gives it the keyboard, sets window, origin_x and origin_y (the client
#                         area's corner on the screen, which shows the picture's corner)
# and closing is close_program WINDOW, whichever the test has.

# The lamps that the scenario can change, as "control:x,y" (the lamp's middle in picture
# pixels): the stand-alone 120, the selector of 4, 5, 32 and 33, the one whose lit button goes
# out (53, 52), the coupled row 117 to 110, the momentary 58, the counter 121 and 119, and 103
# of the row that never lights.
scenario_lamps="120:1063,969 4:497,59 5:567,60 32:500,158 33:569,158 53:91,329 52:160,329
117:994,866 118:1047,865 115:1102,865 116:1156,864 113:1209,864 114:1263,864 110:1318,863
58:1127,418 121:1127,968 119:1191,968 103:990,712"

# The steps, one a line: the keys that take the focus to the control from where the step before
# left it (the focus starts on the first stand-alone button), the control, the button's middle,
# and the Shift of the press and of the release (+ held, - not). Tab goes through the panel's
# sections in their order and comes back to the part last focused in one; an arrow goes to the
# nearest button in its direction; Home and End to a section's first and last.
scenario_steps="shift+Tab*2 120 1064,1021 - -
- 120 1064,1021 - -
Tab*8 4 499,114 - -
Down 32 501,212 - -
- 32 501,212 - -
Tab*8 53 94,384 - -
- 53 94,384 - -
Tab*21,Right 118 1048,915 - -
Right 115 1103,914 + +
Right 116 1156,914 + -
Right 113 1210,913 - -
shift+Tab*12 58 1128,466 - +
- 58 1128,466 - -
Tab*16,End 119 1193,1020 - -
- 119 1193,1020 - -
Home 121 1129,1021 - -
shift+Tab*10 103 991,762 - -"

# The keys of a step ("Tab*8,Right"), one xdotool key a press.
press_keys() {
  local key count
  [[ "$1" == - ]] && return
  for key in ${1//,/ }; do
    count=1
    [[ "$key" == *\** ]] && count=${key#*\*} key=${key%\**}
    xdotool key --delay 30 $(printf "$key %.0s" $(seq "$count"))
  done
}
# A press and a release, by Space or by the left button at picture pixel (X, Y), with Shift as
# the step says for each.
press_and_release() {  # press_and_release keyboard|mouse X Y PRESS_SHIFT RELEASE_SHIFT
  local press release
  [[ "$1" == keyboard ]] && press="keydown space" release="keyup space" ||
    press="mousemove $((origin_x + $2)) $((origin_y + $3)) mousedown 1" release="mouseup 1"
  [[ "$4" == + ]] && xdotool keydown shift
  xdotool $press
  [[ "$4" == + && "$5" == - ]] && xdotool keyup shift
  [[ "$4" == - && "$5" == + ]] && xdotool keydown shift
  xdotool $release
  [[ "$5" == + ]] && xdotool keyup shift
  sleep 0.15
}
# The colours of the scenario's lamps on a new screenshot, one line.
read_lamps() {
  local entry points=()
  take_shot
  for entry in $scenario_lamps; do
    entry=${entry#*:}
    points+=($((origin_x + ${entry%,*})) $((origin_y + ${entry#*,})))
  done
  image_colours "$shot" "${points[@]}"
}
# Runs the steps one way (keyboard or mouse) from a fresh start; the lamps after each, a line
# each, into FILE.
run_steps() {  # run_steps keyboard|mouse FILE
  local keys control at press release
  start_keyboard_panel
  wait_for_pixel 499 114 "$grey"
  : >"$2"
  while read -r keys control at press release; do
    [[ "$1" == keyboard ]] && press_keys "$keys"
    press_and_release "$1" "${at%,*}" "${at#*,}" "$press" "$release"
    echo "$control $(read_lamps)" >>"$2"
  done <<<"$scenario_steps"
  close_program "$window"
}

run_keyboard_scenario() {
  local step=0 keyboard mouse
  run_steps mouse "$scratch/by_mouse.txt"
  run_steps keyboard "$scratch/by_keyboard.txt"
  while IFS= read -r mouse <&3 && IFS= read -r keyboard <&4; do
    step=$((step + 1))
    check "step $step (control ${mouse%% *}): the keyboard lights the lamps as the mouse does" "$keyboard" "$mouse"
  done 3<"$scratch/by_mouse.txt" 4<"$scratch/by_keyboard.txt"
  check "every step was compared" "$step" "$(wc -l <<<"$scenario_steps")"
  # The momentary button stays lit while Shift is held at its release, and goes out at a plain one.
  check "the momentary button after a release with Shift" "$(sed -n 12p "$scratch/by_keyboard.txt" | awk '{print $16}')" \
    "$red"
  check "the momentary button after a plain release" "$(sed -n 13p "$scratch/by_keyboard.txt" | awk '{print $16}')" \
    "$white"
}
