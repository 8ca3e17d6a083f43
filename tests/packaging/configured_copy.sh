#!/usr/bin/env bash
# A copy of the sources whose project() names another version, configured with other
# addresses and another source date, and built (the programs only): what the tests of the
# version, the addresses and `make install` check. The copy's build is COPY/build-package,
# where the copy's Makefile looks for what it installs and packages; with `windows`, the copy's
# Windows build COPY/build-win32, with its zip and installer.
#   configured_copy.sh SOURCE_DIR BUILD_DIR COPY_DIR [windows]   makes the copy and builds it
#   configured_copy.sh --remove COPY_DIR                         removes it again
set -euo pipefail
if [[ $1 == --remove ]]; then
  rm -rf "$2"
  exit 0
fi
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
copy=$3
build=build-package
configure_options=()
build_options=()
if [[ ${4:-} == windows ]]; then
  build=build-win32
  configure_options=("-DCMAKE_TOOLCHAIN_FILE=$copy/cmake/mingw-w64-i686.cmake")
  build_options=(--target windows_package)
fi
source "$(dirname "$0")/configured_copy_values.sh"
source "$(dirname "$0")/../checks.sh"  # copy_sources

rm -rf "$copy"
copy_sources "$source_dir" "$build_dir" "$copy"
sed -i -E "s/^project\\(panelview VERSION [0-9.]+ /project(panelview VERSION $copy_version /" "$copy/CMakeLists.txt"
grep -q "^project(panelview VERSION $copy_version " "$copy/CMakeLists.txt" ||
  { echo "the copy's CMakeLists.txt has no project(panelview VERSION ...) line to change"; exit 1; }
# The new version's entry in NEWS, above the project's own, after the file's preamble.
awk -v entry="panelview $copy_version ($copy_release_date)" -v note="$copy_release_note" '
  !done && /^panelview [0-9]/ { print entry; print ""; print "  * " note; print ""; done = 1 }
  { print }' "$source_dir/NEWS" >"$copy/NEWS"

SOURCE_DATE_EPOCH=$copy_date_epoch cmake -S "$copy" -B "$copy/$build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF "${configure_options[@]}" \
  "-DPANEL_PACKAGE_MAINTAINER=$copy_maintainer" "-DPANEL_HOMEPAGE=$copy_homepage" \
  "-DPANEL_SCREENSHOT_URL=$copy_screenshot" >"$copy/configure.log" 2>&1 ||
  { cat "$copy/configure.log"; exit 1; }
cmake --build "$copy/$build" -j 4 "${build_options[@]}" >"$copy/build.log" 2>&1 || { tail -n 50 "$copy/build.log"; exit 1; }
echo "built the copy with version $copy_version"
