#!/usr/bin/env bash
# make install and make uninstall (their scripts in packaging/) of a small build that can be
# told to fail half way (install_fixture/): the record keeps a link with its target; after an
# install that failed half way, over an earlier one or not, the record names what each wrote
# and every folder they made, so that uninstall removes all of it and nothing else.
#   install_record_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packaging="$here/../../packaging"
source "$here/../checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"
stage="$scratch/stage"
record="$build/make_install_record.txt"
installed="$stage/usr/local/share/fixture"
cmake -S "$here/install_fixture" -B "$build" >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }

# install DESTDIR [VARIABLE=VALUE ...]: make install into DESTDIR with the fixture's variables,
# its output in install.log; uninstall: make uninstall, its output in uninstall.log.
install() {
  env PANEL_INSTALL_PREFIX=/usr/local PANEL_INSTALL_DESTDIR="$1" "${@:2}" bash "$packaging/make_install.sh" "$build" \
    >"$scratch/install.log" 2>&1
}
uninstall() {
  PANEL_INSTALL_PREFIX="" PANEL_INSTALL_DESTDIR="" bash "$packaging/make_uninstall.sh" "$build" >"$scratch/uninstall.log" 2>&1
}
# must COMMAND ...: a step that the checks after it need; when it fails, the test ends there.
must() {
  "$@" || { echo "FAIL $*: status $?"; cat "$scratch/$1.log"; exit 1; }
}
gone() { [[ -e "$1" || -L "$1" ]] && echo kept || echo gone; }
said() { check "$1" "$(grep -cxF -- "$3" "$scratch/$2.log")" "1"; }

# The record names a link with its target: uninstall removes it while it leads there, and
# keeps it once it leads elsewhere.
must install "$stage"
check "the record names the link and its target" "$(grep -cxF "link 8 data.txt $installed/data-link" "$record")" "1"
must uninstall
check "a link that leads where it did is removed" "$(gone "$stage")" "gone"
must install "$stage"
ln -sfn elsewhere.txt "$installed/data-link"
must uninstall
check "a link led elsewhere is kept" "$(readlink "$installed/data-link" || true)" "elsewhere.txt"
said "a link led elsewhere is named" uninstall "-- Keeping: $installed/data-link (it was changed since make install wrote it)"
check "the rest is removed" "$(cd "$stage" && find . ! -type d)" "./usr/local/share/fixture/data-link"

# An install of version 2 that fails half way, after it has written its version, over version
# 1 or over nothing: the record names what each wrote and the folders they made, so that
# uninstall removes all of it, also after the same install has run again. The version
# installed before | whether it runs again.
for row in "nothing|runs again" "version 1|"; do
  IFS='|' read -r earlier again <<<"$row"
  what="an install that fails over $earlier${again:+, then $again}"
  rm -rf "$stage"
  [[ "$earlier" == nothing ]] || must install "$stage" FIXTURE_VERSION=1
  status=0
  install "$stage" FIXTURE_VERSION=2 FIXTURE_FAIL_UNDER="$stage" || status=$?
  check "$what: fails" "$status" "1"
  check "$what: version 2 was written" "$(cat "$installed/version")" "2"
  if [[ -n "$again" ]]; then
    status=0
    install "$stage" FIXTURE_VERSION=2 || status=$?
    check "$what: the second run" "$status" "0"
  fi
  status=0
  uninstall || status=$?
  check "$what: uninstall" "$status" "0"
  check "$what: uninstall removes everything" "$(gone "$stage")" "gone"
done
finish_checks
