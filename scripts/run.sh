#!/usr/bin/env bash
# Starts the panel from build/bin/, where its picture lies.
set -euo pipefail
cd "$(dirname "$0")/../build/bin"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set); 'make screenshot' renders the window under Xvfb instead."
  exit 0
fi
if [[ ! -x ./panelview ]]; then
  echo "panelview is not built yet."
  exit 0
fi
exec ./panelview
