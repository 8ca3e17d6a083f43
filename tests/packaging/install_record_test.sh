#!/usr/bin/env bash
# make install and make uninstall (their scripts in packaging/) of a small build that can be
# told to fail or to wait half way (install_fixture/): the record keeps a link with its target;
# after an install that failed or was stopped half way, over an earlier one or not, the record
# names what each wrote and every folder they made, so that uninstall removes all of it and
# nothing else; one install or uninstall of a build runs at a time; a signal stops the running
# `cmake --install`, and what it started, before its scratch folder is removed, so that nothing
# is left in TMPDIR.
#   install_record_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packaging="$here/../../packaging"
source "$here/../checks.sh"
scratch=$(mktemp -d)
# running PID: whether the process PID is alive (a zombie has ended).
running() { [[ -e "/proc/$1" && "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]]; }
# Whatever a waiting install left running is ended before the scratch folder goes.
end_waiting() {
  local file
  for file in "$scratch"/waiting-*; do
    [[ -s "$file" ]] && running "$(cat "$file")" && kill "$(cat "$file")"
  done
  return 0
}
trap 'end_waiting; rm -rf "$scratch"' EXIT
build="$scratch/build"
stage="$scratch/stage"
record="$build/make_install_record.txt"
installed="$stage/usr/local/share/fixture"
cmake -S "$here/install_fixture" -B "$build" >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
# The scripts' scratch folders, which must all have gone when they end.
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR"

# install DESTDIR [VARIABLE=VALUE ...]: make install into DESTDIR with the fixture's variables,
# its output in install.log (install_words: the command); uninstall: make uninstall, its output
# in uninstall.log.
install_words() {
  words=(env PANEL_INSTALL_PREFIX=/usr/local PANEL_INSTALL_DESTDIR="$1" "${@:2}" bash "$packaging/make_install.sh" "$build")
}
install() {
  install_words "$@"
  "${words[@]}" >"$scratch/install.log" 2>&1
}
uninstall() {
  PANEL_INSTALL_PREFIX="" PANEL_INSTALL_DESTDIR="" bash "$packaging/make_uninstall.sh" "$build" >"$scratch/uninstall.log" 2>&1
}
# must COMMAND ...: a step that the checks after it need; when it fails, the test ends there.
must() {
  "$@" || { echo "FAIL $*: status $?"; cat "$scratch/$1.log"; exit 1; }
}
left_in_tmpdir() { (cd "$TMPDIR" && find . -mindepth 1); }
gone() { [[ -e "$1" || -L "$1" ]] && echo kept || echo gone; }
said() { check "$1" "$(grep -cxF -- "$3" "$scratch/$2.log")" "1"; }
# A waiting install is held by a `sleep` whose process id the fixture writes into a file.
# start_waiting_install FOLDER DESTDIR [VARIABLE=VALUE ...] starts make install into DESTDIR in
# the background (install_process), to wait where it installs into FOLDER, and returns once
# it waits (sleeper: the sleep). end_wait lets it go on: it ends the sleep, if it still runs,
# and waits until the `cmake --install` that started it has ended.
waiting_count=0
start_waiting_install() {
  local waiting tries=600
  waiting_count=$((waiting_count + 1))
  waiting="$scratch/waiting-$waiting_count"
  install_words "$2" FIXTURE_WAIT_UNDER="$1" FIXTURE_WAITING="$waiting" "${@:3}"
  (exec "${words[@]}" >"$scratch/waiting.log" 2>&1) &
  install_process=$!
  while [[ ! -s "$waiting" ]] && ((tries-- > 0)); do sleep 0.1; done
  [[ -s "$waiting" ]] || { echo "the install did not come to wait:"; cat "$scratch/waiting.log"; exit 1; }
  sleeper=$(cat "$waiting")
}
end_wait() {
  running "$sleeper" || return 0
  local parent
  parent=$(ps -o ppid= -p "$sleeper" | tr -d ' ')
  kill "$sleeper"
  while running "$parent"; do sleep 0.1; done
}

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

# An install of version 2 that stops half way, after it has written its version, over version
# 1 or over nothing: the record names what each wrote and the folders they made, so that
# uninstall removes all of it, also after the same install has run again. How it stops | the
# version installed before | whether it runs again.
stops=(
  "fails|nothing|runs again"
  "fails|version 1|"
  "is stopped by a signal|version 1|"
  "is stopped by a signal|nothing|runs again"
)
for row in "${stops[@]}"; do
  IFS='|' read -r how earlier again <<<"$row"
  what="an install that $how over $earlier${again:+, then $again}"
  rm -rf "$stage"
  [[ "$earlier" == nothing ]] || must install "$stage" FIXTURE_VERSION=1
  status=0
  if [[ "$how" == fails ]]; then
    install "$stage" FIXTURE_VERSION=2 FIXTURE_FAIL_UNDER="$stage" || status=$?
    check "$what: fails" "$status" "1"
  else
    start_waiting_install "$stage" "$stage" FIXTURE_VERSION=2
    kill -TERM "$install_process"
    wait "$install_process" || status=$?
    check "$what: ends with the signal" "$status" "143"
  fi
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

# A signal while `cmake --install` runs, into the scratch folder or into the stage, stops it
# and what it started before the scratch folder is removed, so that none is left in TMPDIR.
for row in "the scratch install|TERM" "the scratch install|HUP" "the install itself|TERM"; do
  IFS='|' read -r where signal <<<"$row"
  what="SIG$signal during $where"
  folder=$TMPDIR
  [[ "$where" == "the install itself" ]] && folder=$stage
  rm -rf "$stage"
  start_waiting_install "$folder" "$stage"
  kill -"$signal" "$install_process"
  status=0
  wait "$install_process" || status=$?
  check "$what: ends with the signal" "$status" "$((128 + $(kill -l "$signal")))"
  check "$what: the running install is stopped" "$(running "$sleeper" && echo running || echo stopped)" "stopped"
  end_wait
  check "$what: nothing is left in TMPDIR" "$(left_in_tmpdir)" ""
  if [[ -f "$record" ]]; then must uninstall; fi
  check "$what: nothing is left in the stage" "$(gone "$stage")" "gone"
done

# One make install or make uninstall of a build at a time: while one install waits, another
# into elsewhere and an uninstall are refused with a line, and touch nothing.
rm -rf "$stage"
start_waiting_install "$stage" "$stage"
busy="another make install or make uninstall of $build is running; try again once it has ended"
status=0
install "$scratch/other" || status=$?
check "a second install at once is refused" "$status" "1"
said "a second install at once says why" install "make install: $busy"
check "a second install at once writes nothing" "$(gone "$scratch/other")" "gone"
status=0
uninstall || status=$?
check "an uninstall during the install is refused" "$status" "1"
said "an uninstall during the install says why" uninstall "make uninstall: $busy"
check "an uninstall during the install removes nothing" "$(gone "$installed/data.txt")" "kept"
end_wait
status=0
wait "$install_process" || status=$?
check "the install goes on to its end" "$status" "0"
must uninstall
check "and uninstall removes it" "$(gone "$stage")" "gone"
finish_checks
