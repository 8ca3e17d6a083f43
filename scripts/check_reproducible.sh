#!/usr/bin/env bash
# Checks that the build is reproducible: two clones of the last commit, in folders of different
# names and depths, each built as `make package windows-package` builds it, one after the other
# (so at different times) and under another time zone, locale and umask, must give the same
# bytes in every file that is shipped: the Debian package, both Windows programs, the zip and
# the installer. Names the first file that differs, and keeps both builds for a closer look.
#   check_reproducible.sh [WORK_DIR]
# WORK_DIR (by default a new folder under the system's temporary folder) holds the clones,
# which are removed when the check passes. Changes that are not committed are not in them.
# JOBS is the number of parallel jobs of each build (all processors unless given).
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/panelview-reproducible.XXXXXX")}
jobs=${JOBS:-$(nproc)}
commit=$(git -C "$source_dir" rev-parse HEAD)
if [[ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]]; then
  echo "check_reproducible: the changes that are not committed are not checked, only $commit"
fi

# build_clone FOLDER TIME_ZONE LOCALE UMASK: clones the commit into FOLDER and builds what is
# shipped there.
build_clone() {
  local folder=$1 log
  log="$folder.log"
  mkdir -p "$(dirname "$folder")"
  git clone --quiet --no-checkout "$source_dir" "$folder"
  git -C "$folder" checkout --quiet --detach "$commit"
  echo "building $commit in $folder (TZ=$2, LC_ALL=$3, umask $4), at $(date -u '+%H:%M:%S UTC')"
  # A make of its own, as a packager's: none of the make that may have started this check.
  if ! (cd "$folder" && umask "$4" && unset MAKEFLAGS MFLAGS MAKELEVEL &&
          TZ=$2 LC_ALL=$3 make package windows-package JOBS="$jobs" \
          DEVELOPER_FLAGS="-DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF") >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "check_reproducible: the build in $folder failed (its log: $log)"
    exit 1
  fi
}

first="$work/a/panelview"
second="$work/second-build/in/a/deeper/folder/panelview"
rm -rf "$work/a" "$work/second-build"  # what an earlier check left
build_clone "$first" UTC0 C 022
# At least a second later than the first build's end, whatever it took.
sleep 2
build_clone "$second" KIRI-14 C.UTF-8 002

# What is shipped, as the first build made it; the second must have the same files.
mapfile -t shipped < <(cd "$first" && for kind in build-package/*.deb build-win32/bin/*.exe build-win32/*.zip build-win32/*.msi; do
                          [[ -f $kind ]] && echo "$kind"; done)
if ((${#shipped[@]} != 5)); then
  echo "check_reproducible: expected a .deb, two .exe, a .zip and a .msi, found: ${shipped[*]}"
  exit 1
fi
first_difference=""
for file in "${shipped[@]}"; do
  if cmp -s "$first/$file" "$second/$file"; then
    echo "same      $file"
  else
    echo "differs   $file"
    first_difference=${first_difference:-$file}
  fi
done
if [[ -n "$first_difference" ]]; then
  echo "check_reproducible: FAILED: the two builds differ, first in $first_difference;"
  echo "both builds are kept in $work (diffoscope, where installed, shows how the files differ)"
  exit 1
fi
rm -rf "$work/a" "$work/second-build"
rmdir "$work" 2>/dev/null || true
echo "check_reproducible: passed: the ${#shipped[@]} shipped files of both builds are the same"
