#!/usr/bin/env bash
# Installs what the Windows build and its tests need: the MinGW-w64 cross compiler for 32-bit
# x86, GoogleTest's sources (built with the cross compiler), wixl and msitools for the
# installer and zip for the zip; and for the tests, Wine with its 32-bit half and the tools
# that read what was built (wrestool of icoutils, xmllint, unzip). Does nothing when
# everything is there. As root (or through sudo) it installs what is missing; otherwise it
# prints every command that installs it, to be run as root, and fails. `make windows` and
# `make windows-package` run it; scripts/deps.sh sources it for its lists, which `make test`
# installs beside the Linux ones.
#
# Wine is optional for the build: when it cannot be installed this script says so on one line
# and still succeeds, and the Windows tests then report themselves as skipped.

# zlib: the native icon writer that the build runs compresses with it.
windows_compiler=(cmake make g++ zlib1g-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest file
                  wixl msitools zip)
windows_wine=(wine wine32 xvfb xauth xdotool x11-utils imagemagick icoutils libxml2-utils unzip)
# Sourced for the lists alone.
[[ "${BASH_SOURCE[0]}" == "$0" ]] || return 0

set -euo pipefail
source "$(dirname "$0")/packages.sh"
required=("${windows_compiler[@]}")
wine=("${windows_wine[@]}")
install_missing windows_deps
