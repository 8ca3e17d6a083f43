#!/usr/bin/env bash
# What each make target installs first, on a machine where none of the packages is there and
# the user is neither root nor allowed sudo: the target stops before building anything and
# prints every command to run as root, with what it needs and no more. `make install` and
# `make package` need no tool of the tests; `make test` and `make deps` need the Linux and the
# Windows halves together, Wine's 32-bit architecture among them. The system's package tools,
# id and sudo are stand-ins here, and nothing is installed or built.
#   make_deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-ins. A package is installed unless STUB_MISSING names it or is "all"; apt-get,
# cmake and any other use of dpkg leave a line in $scratch/ran, which must stay missing.
stubs="$scratch/stubs"
mkdir -p "$stubs"
stub() { printf '#!/bin/sh\n%s\n' "$2" >"$stubs/$1" && chmod +x "$stubs/$1"; }
stub dpkg-query 'for package; do :; done
if [ "$STUB_MISSING" = all ] || printf "%s\n" $STUB_MISSING | grep -qxF "$package"; then exit 1; fi
printf "install ok installed"'
stub dpkg '[ "$1" = --print-foreign-architectures ] && exit 0; echo "dpkg $*" >>"$STUB_RAN"; exit 1'
stub id 'echo 1000'
stub sudo 'exit 1'
stub apt-cache 'exit 1'
stub apt-get 'echo "apt-get $*" >>"$STUB_RAN"; exit 1'
stub cmake 'echo "cmake $*" >>"$STUB_RAN"; exit 1'
export STUB_RAN="$scratch/ran" STUB_MISSING=all

# run_target TARGET...: the output of make TARGET... in the sources, with the stand-ins, and
# its status in $status. PREFIX and DESTDIR point into the scratch folder, whatever happens.
run_target() {
  status=0
  output=$(cd "$source_dir" && unset MAKEFLAGS MFLAGS MAKELEVEL &&
    PATH="$stubs:$PATH" make -s "$@" PREFIX=/nowhere DESTDIR="$scratch/stage" JOBS=1 2>&1) || status=$?
}
# The commands printed to run as root, one a line, without their indent.
commands() { sed -n 's/^  \(dpkg --add-architecture .*\|apt-get .*\)$/\1/p' <<<"$output"; }
# The packages of the printed apt-get install, sorted, one a line.
packages() { commands | sed -n 's/^apt-get install -y --no-install-recommends //p' | tr ' ' '\n' | sort; }
sorted() { printf '%s\n' "$@" | sort; }

programs=(cmake make g++ qt6-base-dev libxcb1-dev zlib1g-dev)
test_tools=(libgtest-dev libbenchmark-dev clang xvfb weston lintian imagemagick wine wine32 g++-mingw-w64-i686 gdb)
# (targets | the packages exactly, or + those it must hold at least | those it must not hold | i386 added)
cases=(
  "install|$(echo "${programs[@]}")|$(echo "${test_tools[@]}")|no"
  "package|$(echo "${programs[@]}") dpkg-dev file|$(echo "${test_tools[@]}")|no"
  "run|$(echo "${programs[@]}") ninja-build|$(echo "${test_tools[@]}")|no"
  "build|+ ${programs[*]} libgtest-dev libbenchmark-dev clang xvfb weston lintian imagemagick|wine wine32 gdb|no"
  "debug|+ ${programs[*]} libgtest-dev gdb|wine|no"
  "test|+ ${programs[*]} libgtest-dev clang xvfb lintian g++-mingw-w64-i686 googletest wixl wine wine32|gdb|yes"
  "deps|+ ${programs[*]} libgtest-dev clang g++-mingw-w64-i686 wine wine32|gdb|yes"
  "windows|+ g++-mingw-w64-i686 googletest wixl zip wine wine32|libgtest-dev clang lintian|yes"
)
for row in "${cases[@]}"; do
  IFS='|' read -r target wanted unwanted i386 <<<"$row"
  rm -f "$STUB_RAN"
  run_target "$target"
  check "make $target: fails" "$([[ $status -ne 0 ]] && echo failed)" "failed"
  check "make $target: installs and builds nothing" "$(cat "$STUB_RAN" 2>/dev/null || true)" ""
  listed=$(packages)
  if [[ $wanted == "+ "* ]]; then
    read -ra needed <<<"${wanted#+ }"
    check "make $target: asks for what it needs" "$(comm -13 <(echo "$listed") <(sorted "${needed[@]}"))" ""
  else
    read -ra needed <<<"$wanted"
    check "make $target: asks for exactly what it needs" "$listed" "$(sorted "${needed[@]}")"
  fi
  read -ra needless <<<"$unwanted"
  check "make $target: asks for nothing it does not need" "$(comm -12 <(echo "$listed") <(sorted "${needless[@]}"))" ""
  expected_commands=("apt-get update" "apt-get install -y --no-install-recommends")
  [[ $i386 == yes ]] && expected_commands=("dpkg --add-architecture i386" "${expected_commands[@]}")
  check "make $target: the commands to run as root" "$(commands | sed 's/\(--no-install-recommends\) .*/\1/')" \
    "$(printf '%s\n' "${expected_commands[@]}")"
done

# The packages of each target are asked for once, however many of its lists name them.
run_target test
check "make test: each package once" "$(packages | uniq -d)" ""

# Only Wine missing: the Windows build goes on without it, after saying how to install it.
export STUB_MISSING="wine wine32 icoutils"
rm -f "$STUB_RAN"
status=0
output=$(PATH="$stubs:$PATH" bash "$source_dir/scripts/windows_deps.sh" 2>&1) || status=$?
check "only Wine missing: windows_deps succeeds" "$status" "0"
check "only Wine missing: says the Windows tests will be skipped" \
  "$(grep -c 'the Windows tests will be skipped' <<<"$output")" "1"
check "only Wine missing: the commands to run as root" "$(commands)" "$(printf '%s\n' "dpkg --add-architecture i386" \
  "apt-get update" "apt-get install -y --no-install-recommends wine wine32 icoutils")"
check "only Wine missing: installs nothing" "$(cat "$STUB_RAN" 2>/dev/null || true)" ""
finish_checks
