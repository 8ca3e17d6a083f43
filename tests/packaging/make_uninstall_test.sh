#!/usr/bin/env bash
# `make install` and `make uninstall` with PREFIX and DESTDIR of every kind of character, in
# the built copy of the sources (configured_copy.sh): uninstall removes exactly what the
# install wrote, where it wrote it, and leaves the folders as they were; a path that cannot be
# installed to is refused before anything is written; nothing in a path is ever run; a path
# that cannot be removed is named, fails the uninstall and keeps its record for another try.
#   make_uninstall_test.sh COPY_DIR
set -euo pipefail
copy=$(cd "$1" && pwd)
source "$(dirname "$0")/../checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage="$scratch/stage"
record="$copy/build-package/make_install_record.txt"
rm -f "$record" "$copy/ran"

# -o shipped: the copy is built already, and building what is shipped would configure it anew.
run_make() { make -s -C "$copy" -o shipped "$@" >"$scratch/make.log" 2>&1; }
tree() { (cd "$1" && find . | LC_ALL=C sort); }

# A stage with another program's file in a folder that the install shares: PREFIX as make is
# given it | where the files land.
cases=(
  "/opt/panel view|/opt/panel view"
  "/opt/it's|/opt/it's"
  "/opt/a;b|/opt/a;b"
  "/opt/[b]|/opt/[b]"
  "/home/jürgen/.local|/home/jürgen/.local"
  '/opt/say "hi"|/opt/say "hi"'
  '/opt/`touch ran`|/opt/`touch ran`'
  '/opt/cost$$5|/opt/cost$5'
)
for row in "${cases[@]}"; do
  prefix_given=${row%%|*}
  prefix=${row#*|}
  what="PREFIX=$prefix_given"
  rm -rf "$stage"
  mkdir -p "$stage$prefix/bin"
  touch "$stage$prefix/bin/other-program"
  before=$(tree "$stage")
  status=0
  run_make install PREFIX="$prefix_given" DESTDIR="$stage" || status=$?
  check "$what: install" "$status" "0"
  check "$what: the launcher where it belongs" "$([[ -x "$stage$prefix/bin/panelview" ]] && echo yes)" "yes"
  check "$what: the desktop entry names the prefix" \
    "$(grep -c '^Path=.*/share/panelview$' "$stage$prefix/share/applications/io.github.panelview.panelview.desktop")" "1"
  check "$what: nothing installed outside the prefix" \
    "$(cd "$stage" && find . -type f ! -path ".$prefix/*" | grep -Fv "./${prefix#/}/" || true)" ""
  status=0
  run_make uninstall || status=$?
  check "$what: uninstall" "$status" "0"
  check "$what: uninstall leaves the stage as it was" "$(tree "$stage")" "$before"
  check "$what: the record is gone" "$([[ -e "$record" ]] && echo kept || echo gone)" "gone"
done
check "nothing in a path was run" "$([[ -e "$copy/ran" ]] && echo ran || echo "not run")" "not run"

# A file of the user's in a folder that the install made keeps that folder and its parents.
rm -rf "$stage" && mkdir -p "$stage"
run_make install PREFIX="/opt/[b]" DESTDIR="$stage"
echo mine >"$stage/opt/[b]/share/panelview/mine.bmp"
run_make uninstall
check "a folder of the install's with the user's file in it stays" \
  "$(cd "$stage" && find . -type f)" "./opt/[b]/share/panelview/mine.bmp"

# Paths that cannot be installed to are refused with a line, before anything is written.
refused=(
  "PREFIX|/opt/new"$'\n'"line|it holds a newline"
  "DESTDIR|$stage/new"$'\n'"line|it holds a newline"
  "PREFIX|/opt/back\\slash|it holds a backslash"
  "DESTDIR|$stage/back\\slash|it holds a backslash"
  "PREFIX|opt/relative|it is not an absolute path"
)
for row in "${refused[@]}"; do
  IFS='|' read -r -d '' variable value why <<<"$row" || true
  why=${why%$'\n'}
  what="$variable=${value//$'\n'/\\n}"
  rm -rf "$stage" && mkdir -p "$stage"
  arguments=(PREFIX=/opt/refused DESTDIR="$stage")
  arguments+=("$variable=$value")
  status=0
  run_make install "${arguments[@]}" || status=$?
  check "$what: refused" "$status" "2"
  check "$what: says why" "$(grep -cF "make install: $variable cannot be used: $why" "$scratch/make.log")" "1"
  check "$what: nothing written" "$(tree "$stage")$([[ -e "$record" ]] && echo ' and a record')" "."
done

# Staged as packagers do, beside a live install of the same prefix: a plain uninstall removes
# the staged files, never the live ones; one with another DESTDIR is refused.
rm -rf "$stage" "$scratch/live" && mkdir -p "$stage" "$scratch/live/bin"
echo live >"$scratch/live/bin/panelview"
run_make install PREFIX="$scratch/live" DESTDIR="$stage"
status=0
run_make uninstall DESTDIR="$scratch/other" || status=$?
check "uninstall with another DESTDIR is refused" "$status" "2"
check "uninstall with another DESTDIR says which one to give" \
  "$(grep -cF "the last make install used DESTDIR=$stage" "$scratch/make.log")" "1"
check "uninstall with another DESTDIR removes nothing" "$([[ -f "$stage$scratch/live/bin/switchdump" ]] && echo kept)" "kept"
run_make uninstall
check "a plain uninstall after a staged install empties the stage" "$(tree "$stage")" "."
check "a plain uninstall after a staged install leaves the live files" "$(tree "$scratch/live")" "$(printf '.\n./bin\n./bin/panelview')"

# A file that cannot be removed (a folder with something in it now stands in its place) is
# named, the uninstall fails, and its record stays until a second try succeeds.
rm -rf "$stage" && mkdir -p "$stage"
run_make install DESTDIR="$stage"
rm "$stage/usr/local/bin/switchdump"
mkdir -p "$stage/usr/local/bin/switchdump/inside"
status=0
run_make uninstall || status=$?
check "an uninstall that cannot remove a file fails" "$status" "2"
check "it names the file" "$(grep -cF "cannot remove $stage/usr/local/bin/switchdump:" "$scratch/make.log")" "1"
check "its record stays" "$([[ -f "$record" ]] && echo kept)" "kept"
rm -rf "$stage/usr/local/bin/switchdump"
status=0
run_make uninstall || status=$?
check "the second try succeeds" "$status" "0"
check "the second try leaves the stage empty" "$(tree "$stage")" "."
check "the record goes once the uninstall has succeeded" "$([[ -e "$record" ]] && echo kept || echo gone)" "gone"

# Into /usr itself, which the package manager owns, the install warns first (here it stops
# at once: an empty build has nothing to install).
mkdir -p "$scratch/empty_build"
output=$(PANEL_INSTALL_PREFIX=/usr PANEL_INSTALL_DESTDIR="" bash "$copy/packaging/make_install.sh" "$scratch/empty_build" 2>&1 || true)
check "an install into /usr warns" "$(grep -c '^make install: warning: /usr belongs to the system.s package manager' <<<"$output")" "1"
output=$(PANEL_INSTALL_PREFIX=/usr PANEL_INSTALL_DESTDIR="$stage" bash "$copy/packaging/make_install.sh" "$scratch/empty_build" 2>&1 || true)
check "a staged install into /usr does not warn" "$(grep -c 'warning' <<<"$output" || true)" "0"
finish_checks
