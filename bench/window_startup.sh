#!/usr/bin/env bash
# Times the panel program's start, from outside, on a virtual X display: from starting the
# program to the first frame on the screen that shows the grey button marks, alternating
# with a minimal Qt program that does the same visible work. Prints both and the median of
# their ratios pair by pair, once without a session bus (as on remote X, in minimal sessions
# and CI) and once with one (dbus-run-session, as in a desktop session).
# Goal: the panel program at most 0.90 times the minimal one, with and without the bus.
#   ROUNDS=15 bash bench/window_startup.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANEL_BUILD_DIR:-$root/build}
# 201 pairs, some 20 s for each: one pair's ratio varies by several per cent on this kind of
# machine, and the median of 61 still moved by 2 to 3 per cent from run to run.
rounds=${ROUNDS:-201}
for file in bin/panelview bin/HC-2.bmp bench/window_reference_panel bench/window_startup_watch; do
  [[ -e "$build/$file" ]] || { echo "window_startup: $build/$file is missing; build first"; exit 1; }
done

work=$(mktemp -d)
source "$root/scripts/virtual_display.sh"
clean_up_on_exit "$work"
# -br gives a black root window, so nothing grey is on the screen before a program draws.
start_virtual_display "$work" 1280x1024x24 -br

# A runtime folder of its own keeps Qt from noting on every start that there is none.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$build/bin/HC-2.bmp" "$work/"
cd "$work"
watch=("$build/bench/window_startup_watch" --goal 0.90 "$rounds"
  panelview "$build/bin/panelview" -- "minimal Qt" "$build/bench/window_reference_panel")
echo "== window start-up without a session bus (Xvfb)"
env -u DBUS_SESSION_BUS_ADDRESS "${watch[@]}"
echo "== window start-up with a session bus (Xvfb, dbus-run-session)"
if command -v dbus-run-session >/dev/null; then
  # The bus says on standard error that it may not raise its own file limit; that is all.
  dbus-run-session -- "${watch[@]}" 2> >(grep -v "Failed to set fd limit" >&2)
else
  echo "  skipped: dbus-run-session is missing (package dbus-daemon)"
fi
