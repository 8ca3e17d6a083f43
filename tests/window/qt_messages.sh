#!/usr/bin/env bash
# Starts the built panel program where Qt cannot start a window system, and checks that Qt's
# own messages reach standard error as in any Qt program (the cause, and its diagnostics when
# asked for), while the program ends with a failing status and its one line on standard output.
# Then, on a virtual X display, that a normal run writes nothing on standard output.
#   qt_messages.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test
mkdir "$scratch/panel"
cp "$picture" "$scratch/panel/HC-2.bmp"

contains() { grep -qF -- "$2" "$1" && echo yes || echo "no: $(head -c 300 "$1")"; }

no_plugin="This application failed to start because no Qt platform plugin could be initialized."

# Each case: its name, the environment Qt starts in, and a piece of what Qt must say about it.
cases=(
  "no display|QT_QPA_PLATFORM=xcb|could not connect to display"
  "an unknown platform plugin|QT_QPA_PLATFORM=no-such-platform|Could not find the Qt platform plugin \"no-such-platform\""
  "plugin diagnostics asked for|QT_QPA_PLATFORM=xcb QT_DEBUG_PLUGINS=1|qt.core.plugin.factoryloader: checking directory path"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name environment says <<<"$case"
  status=0
  # shellcheck disable=SC2086 # the environment is a list of words
  (cd "$scratch/panel" && exec env -u DISPLAY -u WAYLAND_DISPLAY $environment timeout 60 "$program") \
    >"$scratch/stdout.txt" 2>"$scratch/stderr.txt" || status=$?
  check "$name: a failing status" "$status" "1"
  check "$name: one line on standard output" "$(wc -l <"$scratch/stdout.txt")" "1"
  check "$name: the line names the failure" "$(contains "$scratch/stdout.txt" "$no_plugin")" "yes"
  check "$name: the cause on standard error" "$(contains "$scratch/stderr.txt" "$says")" "yes"
done

# With a display the program itself writes nothing: standard output stays empty (Qt may still
# note something on standard error, such as a missing runtime folder).
start_virtual_display "$scratch" 1600x1200x24
start_program_in "$scratch/panel" "$picture" "$program"
window=$(wait_for_window "$panel_caption")
check "the window opens" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
close_window_and_check "closing the window ends the program" "$window"
check "nothing on standard output with a display" "$(cat "$scratch/panel.stdout")" ""

finish_checks
