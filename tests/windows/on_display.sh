#!/usr/bin/env bash
# Runs a Windows test program that opens windows of its own under Wine, on a virtual X display
# of its own (Wine makes no window without one), and exits with the program's exit code:
#   on_display.sh WINEPREFIX PROGRAM.exe [ARGUMENT...]
# Exits 77 (which CTest reports as skipped) after saying so when Wine is not installed. A
# program that starts while others run in the prefix joins their session and display, so the
# test takes turns with the window tests (CTest's RESOURCE_LOCK).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../checks.sh"
source "$here/../../scripts/wine_env.sh"
source "$here/../../scripts/virtual_display.sh"

[[ $# -ge 2 ]] || { echo "usage: on_display.sh PREFIX PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
prefix=$1
shift
wine_use_prefix_or_skip "$prefix"
tools_from=scripts/windows_deps.sh
need_tools Xvfb
work=$(mktemp -d)
clean_up_on_exit "$work"
start_virtual_display "$work" 1280x1024x24 || exit 1
wine_wait_for_own_session
# As scripts/wine_run.sh has it: the program's standard error goes to a file, which Wine's
# services cannot hold open, and is copied out when it ends.
wine "$@" 2>"$work/errors"
status=$?
cat "$work/errors" >&2
exit "$status"
