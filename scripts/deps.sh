#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and benchmarking need, or with
# `run` only those that building and running the two programs need (make run). This is the
# only list of them. As root (or through sudo) it installs what is missing; otherwise it
# prints the exact apt-get line and fails. Without dpkg (not Debian) it checks nothing and
# leaves it to CMake to say what is missing.
#   deps.sh [run]
set -euo pipefail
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
    # No package lists yet (apt-get update runs below): the current name.
    echo libclang-rt-dev
  fi
}

packages=(
  cmake make ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  # The X protocol's event layout, for the windows that another X client destroys.
  libxcb1-dev
  clang $(clang_runtime)
  # The format check (scripts/check_format.sh) formats with Debian 12's version 14.
  clang-format
  xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core
  libstb-dev mawk time
  # A session bus of its own for the start-up benchmark and the accessibility test
  # (dbus-run-session); AT-SPI's bus and the system Python's AT-SPI client for that test.
  dbus-daemon at-spi2-core python3-pyatspi
  # zlib compresses the icon files.
  zlib1g-dev
  # The desktop entry's and the metadata's validators, GLib's launcher of desktop entries
  # (gio), and what CPack and the package test need (dpkg-shlibdeps in dpkg-dev, file, lintian).
  desktop-file-utils appstream libglib2.0-bin dpkg-dev file lintian
  # A headless Wayland compositor and Qt's Wayland plugin, for the window's app id.
  weston qt6-wayland
)
if [[ ${1:-} == run ]]; then
  packages=(cmake make ninja-build g++ qt6-base-dev libxcb1-dev zlib1g-dev)
fi

source "$(dirname "$0")/packages.sh"
mapfile -t missing < <(missing_packages "${packages[@]}")
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt_get=(sudo apt-get)
else
  echo "Please install them first:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -q
"${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
