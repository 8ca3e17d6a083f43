#!/usr/bin/env bash
# The source archive that `cmake --build build --target package_source` makes (into a scratch
# folder here): one top folder panelview-<version>, every source file and nothing of the
# history, of a build or of an editor's swap file, and a tree that configures as it is. Made
# from the build's own checkout, and from a copy of it in a folder whose path has a dot (as
# in a clone under "a.b/src"), whose history, build folders and swap file are left out alike.
#   source_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$(dirname "$0")/../checks.sh"
need_tools cpack cmake tar xz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# Where the sources are a git checkout, the archive holds exactly its files (and any new ones).
checkout_files=""
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  checkout_files=$(cd "$source_dir" && git ls-files | while IFS= read -r file; do
    [[ -e "$file" ]] && echo "$file"; done || true)
fi

# The copy: every source file, then what the archive must leave out.
dotted="$scratch/a.b/src"
copy_sources "$source_dir" "$build" "$dotted"
mkdir -p "$dotted/.git/objects" "$dotted/build-old" "$dotted/panelview/.git"
echo "ref: refs/heads/main" >"$dotted/.git/HEAD"
touch "$dotted/build-old/CMakeCache.txt" "$dotted/panelview/.git/config" "$dotted/panelview/.main.cpp.swp"
cmake -S "$dotted" -B "$dotted/build" -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF >"$scratch/dotted.log" 2>&1 ||
  { cat "$scratch/dotted.log"; exit 1; }

# check_archive WHAT BUILD NAME: the checks of the archive that BUILD makes of its sources,
# made in the scratch folder archive-NAME.
check_archive() {
  local what=$1 from=$2 out="$scratch/archive-$3" archive listing missing status
  mkdir -p "$out"
  (cd "$from" && cpack --config CPackSourceConfig.cmake -B "$out") >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
  archive="$out/panelview-$version.tar.xz"
  check "$what: the archive is made" "$([[ -f "$archive" ]] && echo yes || ls "$out")" "yes"
  [[ -f "$archive" ]] || return 0

  listing=$(tar -tJf "$archive")
  check "$what: one top folder" "$(cut -d/ -f1 <<<"$listing" | sort -u)" "panelview-$version"
  for file in CMakeLists.txt Makefile LICENSE README.md packaging/CMakeLists.txt panelview/main.cpp; do
    check "$what: it holds $file" "$(grep -cxF "panelview-$version/$file" <<<"$listing")" "1"
  done
  check "$what: no history, no build folder and no swap file" \
    "$(grep -E "^panelview-$version/((.*/)?\\.git|build[^/]*)(/|$)|\\.swp$" <<<"$listing" || true)" ""
  missing=$(while IFS= read -r file; do
    [[ -n "$file" ]] && ! grep -qxF "panelview-$version/$file" <<<"$listing" && echo "$file"; done <<<"$checkout_files" || true)
  check "$what: every file of the checkout" "$missing" ""

  tar -xJf "$archive" -C "$out"
  status=0
  cmake -S "$out/panelview-$version" -B "$out/configured" -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF \
    >"$out/configure.log" 2>&1 || status=$?
  check "$what: the unpacked sources configure" "$status" "0"
  ((status == 0)) || tail -n 20 "$out/configure.log"
}

check_archive "the build's checkout" "$build" own
check_archive "a checkout under a.b/src" "$dotted/build" dotted
finish_checks
