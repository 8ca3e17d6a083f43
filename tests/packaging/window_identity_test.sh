#!/usr/bin/env bash
# The installed program's window names the installed desktop entry, so that docks and task
# switchers show the entry's name and icon for it:
#   x11      on a virtual X display, the class of the window's WM_CLASS is the entry's
#            StartupWMClass, and a start with a launch id ends the launch feedback
#   wayland  on a headless Wayland compositor, the app id that the window sets is the
#            entry's name without ".desktop"
# Started through the installed command, as the menu starts it.
#   window_identity_test.sh BUILD_DIR x11|wayland
set -euo pipefail
build=$1
display_system=$2
source "$(dirname "$0")/../window_helpers.sh"
source "$(dirname "$0")/../../scripts/packages.sh"

skip() { echo "skipped: $1"; exit 77; }
if [[ $display_system == wayland ]]; then
  command -v weston >/dev/null || skip "weston is not installed (scripts/deps.sh installs it)"
  [[ -z "$(missing_packages qt6-wayland)" ]] ||
    skip "qt6-wayland is not installed (scripts/deps.sh installs it)"
else
  need_tools Xvfb xdotool xprop xev
fi

scratch=$(mktemp -d)
clean_up_on_exit "$scratch"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
entries=("$prefix"/share/applications/*.desktop)
check "one desktop entry is installed" "${#entries[@]}" "1"
entry=${entries[0]}
entry_id=$(basename "$entry" .desktop)
# Started from an empty folder, the command opens the bundled panel.
mkdir "$scratch/empty" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"

if [[ $display_system == x11 ]]; then
  start_virtual_display "$scratch" 1280x1024x24
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  check "the entry names a window class" "${wm_class:+StartupWMClass}" "StartupWMClass"
  # The launch feedback ends with a message to the root window (a _NET_STARTUP_INFO_BEGIN
  # client message) once the window is shown; xev reports such messages by their type.
  for launch_id in "" "panelview-test-1_TIME0"; do
    xev -root -event property >"$scratch/root_events.txt" 2>&1 &
    xev_pid=$!
    # xev listens once it reports a change of a root window property of our own.
    for _ in $(seq 50); do
      xprop -root -f PANELVIEW_TEST 8s -set PANELVIEW_TEST ready
      grep -q PropertyNotify "$scratch/root_events.txt" && break
      sleep 0.1
    done
    start_program_in "$scratch/empty" "" env DESKTOP_STARTUP_ID="$launch_id" "$prefix/bin/panelview"
    window=$(wait_for_window "$panel_caption")
    check "the window opens${launch_id:+ with a launch id}" "${window:+yes}" "yes"
    if [[ -n "$window" && -z "$launch_id" ]]; then
      # WM_CLASS(STRING) = "instance", "class"
      check "the window's class is the entry's StartupWMClass" \
        "$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')" "$wm_class"
    fi
    sleep 0.5
    kill "$xev_pid" "$panel_pid" 2>/dev/null || true
    wait "$xev_pid" "$panel_pid" 2>/dev/null || true
    panel_pid=""
    feedback=$(grep -c '(_NET_STARTUP_INFO_BEGIN)' "$scratch/root_events.txt" || true)
    if [[ -n "$launch_id" ]]; then
      check "with a launch id, the program ends its launch feedback" "$feedback" "1"
    else
      check "without a launch id, no launch feedback" "$feedback" "0"
    fi
  done
else
  weston --backend=headless-backend.so --socket=panelview-test --idle-time=0 --no-config \
    >"$scratch/weston.txt" 2>&1 &
  xvfb_pid=$!  # clean_up_on_exit stops it as it would stop the X display
  for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/panelview-test" ]] && break; sleep 0.1; done
  [[ -S "$XDG_RUNTIME_DIR/panelview-test" ]] || { echo "weston did not start:"; cat "$scratch/weston.txt"; exit 1; }
  # WAYLAND_DEBUG=1 makes the program log every request it sends to the compositor.
  (cd "$scratch/empty" && exec env -u DISPLAY WAYLAND_DISPLAY=panelview-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$prefix/bin/panelview") >/dev/null 2>"$scratch/requests.txt" &
  panel_pid=$!
  for _ in $(seq 200); do grep -q 'set_app_id' "$scratch/requests.txt" && break; sleep 0.1; done
  check "the window's app id is the entry's name" \
    "$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$scratch/requests.txt")" "$entry_id"
fi
finish_checks
