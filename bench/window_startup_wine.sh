#!/usr/bin/env bash
# Times the Windows program's start under Wine, from outside, on a virtual X display: from
# starting panelview.exe to the first frame on the screen that shows the grey button marks,
# alternating with a bare Win32 program that loads the same picture with LoadImage, fills the
# same marks and shows it in the same window (bench/window/reference_panel_win32.cpp). Wine's
# server is kept running between the runs (a warm wineserver, as on a desktop where Wine is in
# use). Prints both and the median of their ratios pair by pair.
# Goal: panelview.exe at most 1.15 times the bare program.
# Needs the Windows build (make windows) beside the release build, and Wine; without either it
# says so and is skipped.
#   ROUNDS=15 bash bench/window_startup_wine.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANEL_BUILD_DIR:-$root/build}
windows_build=${PANEL_WINDOWS_BUILD_DIR:-$root/build-win32}
rounds=${ROUNDS:-21}
echo "== window start-up under Wine (Xvfb)"
for file in bin/panelview.exe bin/HC-2.bmp bench/window_reference_panel_win32.exe; do
  if [[ ! -e "$windows_build/$file" ]]; then
    echo "  skipped: $windows_build/$file is missing (make windows)"
    exit 0
  fi
done
[[ -x "$build/bench/window_startup_watch" ]] || { echo "window_startup_wine: $build/bench/window_startup_watch is missing; build first"; exit 1; }
source "$root/scripts/wine_env.sh"
if ! wine_available >/dev/null; then
  echo "  skipped: Wine is not installed (scripts/windows_deps.sh installs it)"
  exit 0
fi
wine_use_prefix "$windows_build/wineprefix" || exit 1
# The desktop at 100 %, which the window tests may have left at another scale.
env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -w

work=$(mktemp -d)
source "$root/scripts/virtual_display.sh"
clean_up_on_exit "$work"
trap 'wineserver -k 2>/dev/null || true; clean_up' EXIT
start_virtual_display "$work" 1280x1024x24 -br
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$windows_build/bin/HC-2.bmp" "$work/"
cd "$work"
wineserver -p  # kept running until the end, so that each run finds it warm

# Both windows have the same frame; where Wine puts the client area depends on its theme.
origin=196,181
probe_program="$windows_build/tests/window_probe.exe"
if [[ -e "$probe_program" ]]; then
  wine "$windows_build/bench/window_reference_panel_win32.exe" >/dev/null 2>&1 &
  reference_pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^Yamaha Electone HC-2$' >/dev/null 2>&1 || true
  found=$(wine "$probe_program" form 'Yamaha Electone HC-2' 2>/dev/null | tr -d '\r' | sed -n 's/^client_origin=//p')
  kill "$reference_pid" 2>/dev/null || true
  wait "$reference_pid" 2>/dev/null || true
  [[ -n "$found" ]] && origin=$found
fi

"$build/bench/window_startup_watch" --client "$origin" --goal 1.15 "$rounds" \
  panelview.exe wine "$windows_build/bin/panelview.exe" -- \
  "bare Win32" wine "$windows_build/bench/window_reference_panel_win32.exe"
