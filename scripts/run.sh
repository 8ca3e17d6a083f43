#!/usr/bin/env bash
# Starts the panel from the folder given (build-run/bin/ for make run), where its picture lies.
# Without a display, or before the program is built, it says so and fails.
#   run.sh BIN_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build-run/bin}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set); 'make screenshot' renders the window under Xvfb instead." >&2
  exit 1
fi
if [[ ! -x "$bin/panelview" ]]; then
  echo "panelview is not built yet in $bin/." >&2
  exit 1
fi
cd "$bin"
exec ./panelview
