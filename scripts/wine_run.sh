#!/usr/bin/env bash
# Runs a Windows console program under Wine without a display, in the scratch Wine prefix
# PREFIX (set up on first use), and exits with the program's own exit code:
#   wine_run.sh PREFIX PROGRAM.exe [ARGUMENT...]
# Exits 77 (which CTest reports as skipped) after saying so when Wine is not installed. The
# Windows build runs its test programs through it (CMAKE_CROSSCOMPILING_EMULATOR).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"

[[ $# -ge 2 ]] || { echo "usage: wine_run.sh PREFIX PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
prefix=$1
shift
wine_use_prefix_or_skip "$prefix"
unset DISPLAY WAYLAND_DISPLAY
# The processes of Wine's session that a program starts (its services) keep the program's
# standard error open for as long as the prefix's server runs, and CTest would wait for them.
# So the program's standard error goes to a file, copied out when it ends; its standard output
# comes as it is written.
errors=$(mktemp)
trap 'cat "$errors" >&2; rm -f "$errors"' EXIT
wine "$@" 2>"$errors"
