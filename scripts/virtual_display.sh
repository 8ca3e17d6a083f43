# Sourced by the scripts that show the panel on a virtual X display.

# clean_up_on_exit WORK_DIR
# When the script ends, however it ends, stops the program it started (panel_pid, if it set
# one) and Xvfb (xvfb_pid), then removes WORK_DIR.
clean_up_on_exit() {
  cleanup_dir=$1
  xvfb_pid=""
  panel_pid=""
  trap clean_up EXIT
}
clean_up() {
  [[ -n "$panel_pid" ]] && kill "$panel_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$cleanup_dir"
}

# start_virtual_display WORK_DIR SCREEN [XVFB_OPTION ...]
# Starts Xvfb with a screen of SCREEN (WxHxD), lets it pick a free display itself and waits
# until it accepts clients, then exports DISPLAY and sets xvfb_pid.
start_virtual_display() {
  local work=$1 screen=$2
  shift 2
  # The file of an earlier display of this folder goes first: the new Xvfb truncates it only
  # once it has started, and until then the old number would still be read from it.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# stop_virtual_display: stops Xvfb (xvfb_pid) if it runs, and waits for its end.
stop_virtual_display() {
  [[ -n "$xvfb_pid" ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# stop_program: kills the program (panel_pid) if it was started, and waits for its end.
stop_program() {
  [[ -n "$panel_pid" ]] || return 0
  kill "$panel_pid" 2>/dev/null || true
  wait "$panel_pid" 2>/dev/null || true
  panel_pid=""
}

# wait_for_program_end [SECONDS]
# Waits up to SECONDS (default 10) for the program (panel_pid) to end and sets panel_status to
# its exit status, or to "still running" when it did not end (it is killed then).
wait_for_program_end() {
  local tenths=$((${1:-10} * 10))
  while ((tenths-- > 0)) && kill -0 "$panel_pid" 2>/dev/null; do sleep 0.1; done
  if kill -0 "$panel_pid" 2>/dev/null; then
    panel_status="still running"
    stop_program
    return
  fi
  panel_status=0
  wait "$panel_pid" || panel_status=$?
  panel_pid=""
}

# close_program WINDOW
# Destroys the program's window WINDOW as another client would (the program takes it for a
# close by the user), then waits for the program to end as wait_for_program_end does.
close_program() {
  xdotool windowclose "$1" 2>/dev/null || true
  wait_for_program_end
}
