# Sourced by the tests that look at panelview.exe's windows under Wine, on a virtual X display
# that scripts/virtual_display.sh has started: the facts that window_probe.exe reads on the
# Windows side, the X windows, the screen's pixels, and closing the program as its close
# button does. The test sets probe_program (window_probe.exe) and scratch (a folder for the
# screenshots) before it sources this, and panel_pid (the program it started) when it starts it
# itself rather than through open_panel_window.

caption='Yamaha Electone HC-2'
red=255,0,0
white=255,255,255
grey=128,128,128
shot="$scratch/shot.png"

probe() { wine "$probe_program" "$@" 2>/dev/null | tr -d '\r'; }
fact() {  # fact NAME FACTS: the value of NAME=... in the probe's output
  sed -n "s/^$1=//p" <<<"$2" | head -n1
}
wait_for_x_window() {  # wait_for_x_window TITLE: the visible X window of that title, or nothing
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}
# Starts the program (program) in a folder of its own beside the picture (picture), sets
# panel_pid and window (its X window), and ends the test when no window appears.
open_panel_window() {
  mkdir "$scratch/panel"
  cp "$program" "$scratch/panel/panelview.exe"
  cp "$picture" "$scratch/panel/HC-2.bmp"
  (cd "$scratch/panel" && exec wine panelview.exe) >"$scratch/console.txt" 2>/dev/null &
  panel_pid=$!
  window=$(wait_for_x_window "$caption")
  [[ -n "$window" ]] || { echo "FAIL the panel window did not appear"; exit 1; }
  sleep 0.5
}
# Ends the program the way its close button does, through the probe, in place of
# virtual_display.sh's close_program, and waits for its end as wait_for_program_end does:
# panel_status is its exit status, or "still running".
close_program() {
  probe close "$caption" >/dev/null
  wait_for_program_end
}

set_origin() {  # the client area's top-left corner on the screen, from the probe's FACTS
  local origin
  origin=$(fact client_origin "$1")
  origin_x=${origin%,*}
  origin_y=${origin#*,}
}
take_shot() { sleep 0.4; import -window root "$shot"; }
# The colour at picture pixel (x, y) of the last screenshot, as "r,g,b".
pixel() {
  local x=$((origin_x + $1)) y=$((origin_y + $2))
  convert "$shot" -format "%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)]" info:
}
# Takes screenshots until picture pixel (x, y) shows COLOUR, for up to about ten seconds (a
# busy machine may paint late); the last one stays in $shot.
wait_for_pixel() {  # wait_for_pixel X Y COLOUR
  for _ in $(seq 20); do
    take_shot
    [[ "$(pixel "$1" "$2")" == "$3" ]] && return
  done
}
