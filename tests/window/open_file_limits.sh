#!/usr/bin/env bash
# The program under a low limit on open files (ulimit -n): a low soft limit is raised to 1024
# where the hard limit allows, or to the hard limit, and the window works; a hard limit too low
# for the window system ends the start at once with a line on standard output and status 1.
# Never a hang.
#   open_file_limits.sh PANELVIEW PICTURE
set -euo pipefail
program=$(realpath "$1")
picture=$(realpath "$2")
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test
mkdir "$scratch/picture" "$scratch/empty"
cp "$picture" "$scratch/picture/HC-2.bmp"
hard=$(ulimit -Hn)
# A hard limit that leaves the window enough: what it needs (64, and one for each processor it
# may run on, as Qt counts them) with a few to spare.
enough=$((64 + $(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc) + 16))
if [[ $hard != unlimited ]] && ((hard < 1024 || hard < enough)); then
  echo "the hard limit on open files is $hard here, too low for these cases; skipped"
  exit 77
fi

# What is tried | the folder (without the picture the error box comes first) | the limits set
# (soft, hard) | the soft limit expected while it runs, or "refused".
cases=(
  "a soft limit of 23|picture|23 $hard|1024"
  "a soft limit of 24 with the error box|empty|24 $hard|1024"
  "a hard limit just above the window's need|picture|23 $enough|$enough"
  "a hard limit of 23|picture|23 23|refused"
  "a hard limit of 6|picture|6 6|refused"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what folder limits expected <<<"$row"
  read -r soft_limit hard_limit <<<"$limits"
  start_virtual_display "$scratch" 1600x1200x24
  # shellcheck disable=SC2016 # the limits reach the shell as its arguments
  start_program_in "$scratch/$folder" "" \
    bash -c 'ulimit -Sn "$1" && ulimit -Hn "$2" && exec "$3"' limits "$soft_limit" "$hard_limit" "$program"
  if [[ "$expected" == refused ]]; then
    wait_for_program_end 10
    check "$what: the exit status" "$panel_status" "1"
    check "$what: the line on standard output" \
      "$(grep -c "^The limit on open files ($hard_limit) is too low for the window system, which needs [0-9]* (ulimit -n)\.$" "$scratch/$folder.stdout")" "1"
  else
    window=$(wait_for_window "$([[ "$folder" == empty ]] && echo "$box_caption" || echo "$panel_caption")" 20)
    check "$what: the first window appears" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
    check "$what: the soft limit while it runs" \
      "$(awk '/^Max open files/ { print $4 }' "/proc/$panel_pid/limits" 2>/dev/null)" "$expected"
    if [[ -n "$window" && "$folder" == empty ]]; then
      # The box returns as if its button had been pressed, and the window follows it.
      xdotool windowclose "$window"
      window=$(wait_for_window "$panel_caption" 20)
      check "$what: the window follows the box" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
    fi
    close_program "$window"
    check "$what: closing the window ends the program" "$panel_status" "0"
  fi
  stop_virtual_display
done

finish_checks
