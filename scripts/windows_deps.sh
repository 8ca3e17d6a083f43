#!/usr/bin/env bash
# Installs what the Windows build and its tests need: the MinGW-w64 cross compiler for 32-bit
# x86, GoogleTest's sources (built with the cross compiler), wixl and msitools for the
# installer and zip for the zip; and for the tests, Wine with its 32-bit half and the tools
# that read what was built (wrestool of icoutils, xmllint, unzip). Does nothing when
# everything is there. As root (or through sudo) it installs what is missing; otherwise it
# prints the exact commands and fails.
#
# Wine is optional for the build: when it cannot be installed this script says so on one line
# and still succeeds, and the Windows tests then report themselves as skipped.
set -euo pipefail

# zlib: the native icon writer that the build runs compresses with it.
compiler_packages=(cmake make g++ zlib1g-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest file
                   wixl msitools zip)
wine_packages=(wine wine32 xvfb xauth xdotool x11-utils imagemagick icoutils libxml2-utils unzip)

source "$(dirname "$0")/packages.sh"
mapfile -t missing_compiler < <(missing_packages "${compiler_packages[@]}")
mapfile -t missing_wine < <(missing_packages "${wine_packages[@]}")
[[ ${#missing_compiler[@]} -eq 0 && ${#missing_wine[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
elif [[ ${#missing_compiler[@]} -eq 0 ]]; then
  echo "windows_deps: Wine is not installed and cannot be here (not root); the Windows tests will be skipped."
  exit 0
else
  echo "Please install them first:" >&2
  [[ ${#missing_wine[@]} -gt 0 ]] && echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
  echo "  sudo apt-get install -y ${missing_compiler[*]} ${missing_wine[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt_get=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900)

# Wine's 32-bit half comes from the i386 architecture.
if [[ ${#missing_wine[@]} -gt 0 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
echo "Installing missing packages: ${missing_compiler[*]} ${missing_wine[*]}"
"${apt_get[@]}" update -q || echo "windows_deps: apt-get update failed; installing from the lists there are."
if [[ ${#missing_compiler[@]} -gt 0 ]]; then
  "${apt_get[@]}" install -y -q --no-install-recommends "${missing_compiler[@]}"
fi
if [[ ${#missing_wine[@]} -gt 0 ]]; then
  if ! "${apt_get[@]}" install -y -q --no-install-recommends "${missing_wine[@]}"; then
    echo "windows_deps: Wine could not be installed; the Windows tests will be skipped."
  fi
fi
