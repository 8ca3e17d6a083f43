# The panel used as a user uses it, run by the end-to-end tests of the Linux program
# (tests/window/e2e_panel.sh) and of the Windows program under Wine (tests/windows/
# window_test.sh): once in a folder without the picture (the error box comes first, then the
# window), then in a folder that holds it, clicking with xdotool (one click with Shift held,
# one a double click, one dragged out of the window before the release) and reading the
# lamps' pixels from screenshots. Sourced after tests/window_helpers.sh, on a display of
# 2048 x 1536 at least. What differs between the two, the test defines:
#   start_panel FOLDER PICTURE  starts the program in FOLDER (with PICTURE as HC-2.bmp unless
#                               PICTURE is empty) as start_program_in does
#   check_error_box BOX         checks what only that system shows of the box's contents
#   check_opened_window         checks the window's place, size and icon as that system reads
#                               them, and sets origin_x and origin_y
#   press_control_4             presses control 4 (499, 114) in the window as it opened,
#                               scrolling first where the test scrolls
#   enlarge_window              makes the window large enough for the whole picture, at least
#                               1700 x 1150 and ending left of and above (1900, 1400), and sets
#                               origin_x and origin_y again
# and closing is close_program WINDOW, whichever the test has.

click_at() {  # click_at X Y [xdotool click options]: a click on picture pixel (X, Y)
  local x=$1 y=$2
  shift 2
  xdotool mousemove $((origin_x + x)) $((origin_y + y)) click "$@" 1
  sleep 0.15
}

# Without the picture: the error box, titled with the program's name, comes before the window.
run_without_picture() {
  local box window
  start_panel "$scratch/empty" ""
  box=$(wait_for_window "$box_caption")
  check "error box for a missing picture" "$([[ -n "$box" ]] && echo shown || echo missing)" "shown"
  check "no panel window while the box is open" "$(visible_window "$panel_caption")" ""
  check_error_box "$box"
  if [[ -n "$box" ]]; then
    xdotool windowfocus --sync "$box" key Return
    window=$(wait_for_window "$panel_caption")
    check "the window opens after the box" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
  fi
  close_window_and_check "closing the window after the box ends the program" "${window:-}"
  # Qt's own messages may reach standard error; the program itself writes nothing.
  check "nothing on standard output without the picture" "$(cat "$scratch/empty.stdout")" ""
}

# With the picture: the window as it opens, then presses on every kind of control.
run_with_picture() {
  local picture=$1 lamp_4_before
  start_panel "$scratch/panel" "$picture"
  window=$(wait_for_window "$panel_caption")
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear"; exit 1; }
  sleep 0.5
  check_opened_window

  wait_for_pixel 499 114 "$grey"
  check "button 4 marked grey" "$(pixel 499 114)" "$grey"
  lamp_4_before=$(pixel 497 59)
  check "lamp 4 shows the picture before any press" \
    "$([[ "$lamp_4_before" != "$red" && "$lamp_4_before" != "$white" ]] && echo yes || echo "no: $lamp_4_before")" "yes"
  press_control_4

  # A window large enough for the whole picture, so every control can be clicked unscrolled.
  enlarge_window
  wait_for_pixel 497 59 "$red"
  check "lamp 4 lit by its press" "$(pixel 497 59)" "$red"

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
  close_program "$window"
  check "closing the window ends the program" "$panel_status" 0
  check "nothing on standard output" "$(cat "$scratch/panel.stdout")" ""
}
