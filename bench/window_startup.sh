#!/usr/bin/env bash
# Times the panel program's start, from outside, on a virtual X display: from starting the
# program to the first frame on the screen that shows the grey button marks, alternating
# with a minimal Qt program that does the same visible work. Prints both and their ratio.
#   ROUNDS=15 bash bench/window_startup.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANEL_BUILD_DIR:-$root/build}
rounds=${ROUNDS:-15}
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
echo "== window start-up (Xvfb)"
"$build/bench/window_startup_watch" "$rounds" "$build/bin/panelview" "$build/bench/window_reference_panel"
