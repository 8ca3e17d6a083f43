#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, by what the target builds:
#   deps.sh run       make run: the compiler, CMake, Ninja, Qt 6 Widgets, the X protocol's
#                     headers and zlib, which build the two programs and the picture
#   deps.sh install   make install: what builds everything that is shipped (the programs, the
#                     picture, the icons, the manual pages), the same without Ninja
#   deps.sh package   make package: that, and dpkg-dev and file for the Debian package
#   deps.sh build     make build, bench, fuzz, screenshot: the developer's builds, with the
#                     tools of the tests and benchmarks (GoogleTest, Google Benchmark, clang,
#                     Xvfb, weston, lintian, ImageMagick ...)
#   deps.sh debug     make debug: those and gdb
#   deps.sh test      make test, make deps: build's, and the Windows half of
#                     scripts/windows_deps.sh (the cross compiler and Wine) beside them
# This and scripts/windows_deps.sh are the only lists of them. As root (or through sudo) it
# installs what is missing; otherwise it prints every command that installs it, to be run as
# root, and fails. Without dpkg (not Debian) it checks nothing and leaves it to CMake to say
# what is missing.
set -euo pipefail
kind=${1:-build}
here=$(dirname "$0")
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "No dpkg here: the packages are not checked; CMake says what it cannot find."
  exit 0
fi

# The sanitizer and libFuzzer runtime that goes with the distribution's default clang. Current
# Debian and Ubuntu releases have "libclang-rt-dev" for it (it depends on libclang-rt-N-dev for
# the clang-N that "clang" stands for); where only the versioned name exists, N is taken from
# clang's own dependency, and older releases ship the runtime with clang itself.
clang_runtime() {
  if apt-cache show libclang-rt-dev >/dev/null 2>&1; then
    echo libclang-rt-dev
    return
  fi
  local version
  version=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
  if [[ -n "$version" ]] && apt-cache show "libclang-rt-$version-dev" >/dev/null 2>&1; then
    echo "libclang-rt-$version-dev"
  elif [[ -z "$version" ]]; then
    # No package lists yet (apt-get update runs first): the current name.
    echo libclang-rt-dev
  fi
}

# What builds the programs, the picture and the icons (zlib compresses the icon files; the
# X protocol's event layout is for the windows that another X client destroys).
programs=(cmake make g++ qt6-base-dev libxcb1-dev zlib1g-dev)
# What CPack's Debian package needs: dpkg-shlibdeps (in dpkg-dev) and file.
package=(dpkg-dev file)
# The developer's builds: only for the kinds that need them, since the name of clang's runtime
# is looked up.
developer=()
[[ $kind == build || $kind == debug || $kind == test ]] && developer=(
  "${programs[@]}" ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang $(clang_runtime)
  # The format check (scripts/check_format.sh) formats with Debian 12's version 14.
  clang-format
  xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core
  libstb-dev mawk time
  # A session bus of its own for the start-up benchmark and the accessibility test
  # (dbus-run-session); AT-SPI's bus and the system Python's AT-SPI client for that test.
  dbus-daemon at-spi2-core python3-pyatspi
  # The desktop entry's and the metadata's validators, GLib's launcher of desktop entries
  # (gio), and what CPack and the package test need (dpkg-shlibdeps in dpkg-dev, file, lintian).
  desktop-file-utils appstream libglib2.0-bin "${package[@]}" lintian
  # A headless Wayland compositor and Qt's Wayland plugin, for the window's app id.
  weston qt6-wayland
)

wine=()
case $kind in
  run) required=("${programs[@]}" ninja-build) ;;
  install) required=("${programs[@]}") ;;
  package) required=("${programs[@]}" "${package[@]}") ;;
  build) required=("${developer[@]}") ;;
  debug) required=("${developer[@]}" gdb) ;;
  test)
    source "$here/windows_deps.sh"  # its lists
    required=("${developer[@]}" "${windows_compiler[@]}")
    wine=("${windows_wine[@]}")
    ;;
  *)
    echo "usage: deps.sh [run|install|package|build|debug|test]" >&2
    exit 2
    ;;
esac

source "$here/packages.sh"
install_missing deps
