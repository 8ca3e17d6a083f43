#!/usr/bin/env bash
# The source archive that `cmake --build build --target package_source` makes (into a scratch
# folder here): one top folder panelview-<version>, every source file and nothing of the
# history or of a build, and a tree that configures as it is.
#   source_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$(dirname "$0")/../checks.sh"
need_tools cpack tar xz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack --config CPackSourceConfig.cmake -B "$scratch") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
archive="$scratch/panelview-$version.tar.xz"
check "the archive is made" "$([[ -f "$archive" ]] && echo yes || ls "$scratch")" "yes"
[[ -f "$archive" ]] || finish_checks

listing=$(tar -tJf "$archive")
check "one top folder" "$(cut -d/ -f1 <<<"$listing" | sort -u)" "panelview-$version"
for file in CMakeLists.txt Makefile LICENSE README.md packaging/CMakeLists.txt panelview/main.cpp; do
  check "it holds $file" "$(grep -cxF "panelview-$version/$file" <<<"$listing")" "1"
done
check "no history and no build folder" \
  "$(grep -E "^panelview-$version/(\\.git|build[^/]*)(/|$)" <<<"$listing" || true)" ""
# Where the sources are a git checkout, the archive holds exactly its files (and any new ones).
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  missing=$(cd "$source_dir" && git ls-files | while IFS= read -r file; do
    [[ -e "$file" ]] && ! grep -qxF "panelview-$version/$file" <<<"$listing" && echo "$file"; done || true)
  check "every file of the checkout" "$missing" ""
fi
tar -xJf "$archive" -C "$scratch"
status=0
cmake -S "$scratch/panelview-$version" -B "$scratch/configured" -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF \
  >"$scratch/configure.log" 2>&1 || status=$?
check "the unpacked sources configure" "$status" "0"
((status == 0)) || tail -n 20 "$scratch/configure.log"
finish_checks
