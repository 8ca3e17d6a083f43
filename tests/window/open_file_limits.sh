#!/usr/bin/env bash
# The program under a low limit on open files (ulimit -n): a low soft limit is raised to 1024
# where the hard limit allows, or to the hard limit, and the window works; descriptors that the
# program inherits count against the limit, which is raised further where they would leave the
# window system too few; a hard limit too low for the window system ends the start at once with
# a line on standard output and status 1. Never a hang. The bus launcher that D-Bus starts (a
# stand-in for dbus-launch on the PATH) gets the soft limit the program was started with, or
# where the program inherited that many descriptors, the least that lets it start.
#   open_file_limits.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test
mkdir "$scratch/picture" "$scratch/empty"
cp "$picture" "$scratch/picture/HC-2.bmp"
hard=$(ulimit -Hn)
# What the window system needs besides the descriptors open when the program starts: 64, and
# one for each processor it may run on, as Qt counts them. A hard limit that leaves it enough
# with the standard three open, with a few to spare.
need=$((64 + $(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)))
enough=$((need + 16))
if [[ $hard != unlimited ]] && ((hard < 1024 || hard < enough)); then
  echo "the hard limit on open files is $hard here, too low for these cases; skipped"
  exit 77
fi

# D-Bus looks for a session bus by starting its launcher, dbus-launch, from its own folder or
# else from the PATH. Where the system has none, this stand-in on the PATH records the soft
# limit it was started with and fails, as a launcher that finds no bus does.
mkdir "$scratch/bin" "$scratch/runtime"
chmod 700 "$scratch/runtime"
printf '#!/bin/sh\nulimit -Sn >"%s/launcher-limit"\nexit 1\n' "$scratch" >"$scratch/bin/dbus-launch"
chmod +x "$scratch/bin/dbus-launch"
check_launcher=yes
if [[ -e /usr/bin/dbus-launch ]]; then
  check_launcher=no
  echo "note: D-Bus starts /usr/bin/dbus-launch here, not the stand-in, so its limit is not checked"
fi

# What is tried | the folder (without the picture the error box comes first) | the limits set
# (soft, hard) | the descriptors open when the program starts, the standard three among them |
# the soft limit expected while it runs: a number, "room" (raised so that those open leave the
# window system its need), or "refused".
cases=(
  "a soft limit of 23|picture|23 $hard|3|1024"
  "a soft limit of 24 with the error box|empty|24 $hard|3|1024"
  "a hard limit just above the window's need|picture|23 $enough|3|$enough"
  "1020 descriptors inherited under a soft limit of 1024|picture|1024 $hard|1020|room"
  "a hard limit of 23|picture|23 23|3|refused"
  "a hard limit of 6|picture|6 6|3|refused"
  "115 descriptors inherited under a hard limit of 120|picture|120 120|115|refused"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what folder limits inherited expected <<<"$row"
  read -r soft_limit hard_limit <<<"$limits"
  if [[ "$expected" == room && $hard != unlimited ]] && ((hard < inherited + need)); then
    echo "skip $what: the hard limit ($hard) leaves too few here"
    continue
  fi
  rm -f "$scratch/launcher-limit"
  start_virtual_display "$scratch" 1600x1200x24
  # The program gets exactly the descriptors the row names: every one above the standard three
  # is closed, then those from 3 up to the count are opened.
  # shellcheck disable=SC2016 # the limits reach the shell as its arguments
  start_program_in "$scratch/$folder" "" \
    env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$scratch/runtime" PATH="$scratch/bin:$PATH" \
    bash -c 'ulimit -Sn "$1" && ulimit -Hn "$2" || exit 99
             for fd in /proc/$$/fd/*; do fd=${fd##*/}; ((fd <= 2)) || eval "exec $fd>&-"; done
             for ((fd = 3; fd < $3; fd++)); do eval "exec $fd</dev/null"; done
             exec "$4"' limits "$soft_limit" "$hard_limit" "$inherited" "$program"
  if [[ "$expected" == refused ]]; then
    wait_for_program_end 10
    check "$what: the exit status" "$panel_status" "1"
    check "$what: the line on standard output" \
      "$(grep -c "^The limit on open files ($hard_limit) is too low for the window system, which needs [0-9]* (ulimit -n)\.$" "$scratch/$folder.stdout")" "1"
  else
    window=$(wait_for_window "$([[ "$folder" == empty ]] && echo "$box_caption" || echo "$panel_caption")" 20)
    check "$what: the first window appears" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
    running=$(awk '/^Max open files/ { print $4 }' "/proc/$panel_pid/limits" 2>/dev/null || true)
    if [[ "$expected" == room ]]; then
      check "$what: the soft limit while it runs leaves the window system its need" \
        "$([[ -n "$running" ]] && ((running >= inherited + need)) && echo yes || echo "no: $running")" "yes"
    else
      check "$what: the soft limit while it runs" "$running" "$expected"
    fi
    if [[ -n "$window" && "$folder" == empty ]]; then
      # The box returns as if its button had been pressed, and the window follows it.
      xdotool windowclose "$window"
      window=$(wait_for_window "$panel_caption" 20)
      check "$what: the window follows the box" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
    fi
    if [[ $check_launcher == yes ]]; then
      launcher=$(cat "$scratch/launcher-limit" 2>/dev/null || echo "not started")
      if [[ "$expected" == room ]]; then
        # It holds more than the program was started with until its exec, so it gets what lets
        # it open one more, which is still below the program's own.
        check "$what: the bus launcher starts below the program's soft limit" \
          "$([[ $launcher =~ ^[0-9]+$ ]] && ((launcher >= soft_limit && launcher < running)) && echo yes ||
            echo "no: $launcher")" "yes"
      else
        check "$what: the bus launcher's soft limit" "$launcher" "$soft_limit"
      fi
    fi
    close_program "$window"
    check "$what: closing the window ends the program" "$panel_status" "0"
  fi
  stop_virtual_display
done

finish_checks
