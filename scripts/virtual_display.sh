# Sourced by the scripts that show the panel on a virtual X display.
#   start_virtual_display WORK_DIR SCREEN [XVFB_OPTION ...]
# starts Xvfb with a screen of SCREEN (WxHxD), lets it pick a free display itself and waits
# until it accepts clients, then exports DISPLAY and sets xvfb_pid for the caller's clean-up.
start_virtual_display() {
  local work=$1 screen=$2
  shift 2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
