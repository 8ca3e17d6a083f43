#!/usr/bin/env bash
# Speed and memory of switchdump. On a generated "switches.txt" of 200 lines (the size of a
# real switch list, where starting the process is most of the time) it times switchdump against
# the same job as a mawk one-liner, in paired batches of runs; on one of 5 million short lines
# (about 135 MB; most with a colon, some without, a quarter with CR LF) it times switchdump,
# the mawk one-liner and `grep -c :`, each writing to a regular file, and prints the ratios;
# then the peak memory of switchdump on a file whose data line is 512 MiB long.
# On the 5 million lines it also times switchdump against the build of commit 2502baf, the
# earlier tuned code, in pairs; that build is made once into the build tree, where the clone has
# the commit.
# Goals: at most 0.9 times mawk's time on 200 lines; at least 8 times faster than mawk on 5
# million, at most 1.5 times the time of grep, at most 1.05 times the build of 2502baf; a peak
# of at most 4 MiB.
# The data files live in the build tree (BUILD, default build/) and are never committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD:-$root/build}" && pwd)
program="$build/bin/switchdump"
runs=${SWITCHDUMP_RUNS:-7}
data="$build/bench/switchdump-data"
for file in "$program" "$build/bench/paired_runs"; do
  [[ -x "$file" ]] || { echo "switchdump: $file is missing; run make build" >&2; exit 1; }
done
mkdir -p "$data"
cd "$data"

# generate LINES: the switch list of LINES lines on standard output.
generate() {
  mawk -v lines="$1" 'BEGIN {
    print "Nr:Naam van de schakelaar"
    for (i = 1; i < lines; i++) {
      a = sprintf("%02d", i % 97); b = sprintf("%02d", (i * 7) % 89)
      if (i % 10 == 3) printf "%s-%s switch without colon\n", a, b
      else if (i % 4 == 1) printf "%s:%s upper manual flute\r\n", a, b
      else printf "%s:%s lower manual strings\n", a, b
    }
  }'
}

awk_job='NR>1 && index($0,":") {printf "%4s%4s\r\n", substr($0,1,2), substr($0,4,2)}'
verdict() { if awk -v v="$1" -v goal="$2" "BEGIN { exit !(v $3 goal) }"; then echo "goal met"; else echo "goal MISSED"; fi; }

generate 200 > short.txt
ln -sf short.txt switches.txt
cmp -s <("$program") <(mawk "$awk_job" switches.txt) ||
  { echo "switchdump: its output differs from the mawk one-liner's on 200 lines" >&2; exit 1; }
echo "== switchdump on 200 lines against mawk; paired batches of 20 runs each"
short_report=$("$build/bench/paired_runs" "${SWITCHDUMP_PAIRS:-31}" 20 "$program" -- mawk "$awk_job" switches.txt)
echo "$short_report"
short_ratio=$(sed -n 's|^  A / B: \([0-9.]*\).*|\1|p' <<<"$short_report")
echo "  switchdump / mawk = ${short_ratio}x (goal <= 0.9: $(verdict "$short_ratio" 0.9 '<='))"
rm -f short.txt

lines=5000000
if [[ ! -f lines.txt || $(wc -l < lines.txt) -ne $lines ]]; then
  echo "== generating $lines lines"
  generate "$lines" > lines.txt
fi
ln -sf lines.txt switches.txt

# The median wall time in milliseconds of `runs` runs of the command, its output to a file.
median_ms() {
  local times=() start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" > output.txt
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

cat switches.txt > /dev/null  # into the page cache before the first timing
"$program" > switchdump.out
mawk "$awk_job" switches.txt > mawk.out
if ! cmp -s switchdump.out mawk.out; then
  echo "switchdump: its output differs from the mawk one-liner's" >&2
  exit 1
fi
rm -f switchdump.out mawk.out

echo "== switchdump on $(stat -L -c %s switches.txt) bytes, $lines lines; median of $runs runs"
switchdump_ms=$(median_ms "$program")
mawk_ms=$(median_ms mawk "$awk_job" switches.txt)
grep_ms=$(median_ms grep -c : switches.txt)
rm -f output.txt
mawk_ratio=$(awk -v a="$mawk_ms" -v s="$switchdump_ms" 'BEGIN { printf "%.1f", a / (s > 0 ? s : 1) }')
grep_ratio=$(awk -v g="$grep_ms" -v s="$switchdump_ms" 'BEGIN { printf "%.2f", s / (g > 0 ? g : 1) }')
printf '  switchdump   %6d ms\n  mawk         %6d ms\n  grep -c :    %6d ms\n' "$switchdump_ms" "$mawk_ms" "$grep_ms"
echo "  mawk / switchdump = ${mawk_ratio}x (goal >= 8: $(verdict "$mawk_ratio" 8 '>='))"
echo "  switchdump / grep = ${grep_ratio}x (goal <= 1.5: $(verdict "$grep_ratio" 1.5 '<='))"

baseline_commit=2502baf
baseline="$build/bench/switchdump-$baseline_commit"
echo "== switchdump on $lines lines against the build of commit $baseline_commit; paired runs"
if [[ ! -x "$baseline/build/bin/switchdump" ]] && git -C "$root" cat-file -e "$baseline_commit^{commit}" 2>/dev/null; then
  echo "  building switchdump as of $baseline_commit in $baseline"
  rm -rf "$baseline" && mkdir -p "$baseline/source"
  git -C "$root" archive "$baseline_commit" | tar -x -C "$baseline/source"
  { cmake -S "$baseline/source" -B "$baseline/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
    cmake --build "$baseline/build" --target switchdump -j "$(nproc)"; } >"$baseline/build.log" 2>&1 ||
    echo "  the build failed; see $baseline/build.log"
fi
if [[ -x "$baseline/build/bin/switchdump" ]]; then
  baseline_report=$("$build/bench/paired_runs" "${SWITCHDUMP_BASELINE_PAIRS:-41}" 1 "$program" -- "$baseline/build/bin/switchdump")
  echo "$baseline_report"
  baseline_ratio=$(sed -n 's|^  A / B: \([0-9.]*\).*|\1|p' <<<"$baseline_report")
  echo "  switchdump / $baseline_commit = ${baseline_ratio}x (goal <= 1.05: $(verdict "$baseline_ratio" 1.05 '<='))"
else
  echo "  skipped: commit $baseline_commit is not in this clone's history"
fi

echo "== switchdump peak memory on one 512 MiB line"
{
  printf 'Nr:Naam\n12:34'
  head -c $((512 * 1024 * 1024 - 5)) /dev/zero | tr '\0' 'x'
  printf '\n'
} > long_line.txt
ln -sf long_line.txt switches.txt
peak_kib=$(/usr/bin/time -f %M "$program" 2>&1 > output.txt)
printed=$(sed -n l output.txt)
rm -f long_line.txt output.txt switches.txt
echo "  peak resident $peak_kib KiB (goal <= 4096 KiB: $(verdict "$peak_kib" 4096 "<=")); printed: $printed"
