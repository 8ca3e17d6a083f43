#!/usr/bin/env bash
# `make install` and `make uninstall` with PREFIX and DESTDIR of every kind of character, in
# the built copy of the sources (configured_copy.sh): uninstall removes exactly what the
# install wrote, where it wrote it, while it is still as the install wrote it, and leaves the
# folders as they were; it does not follow a link that stands where the install made a folder;
# the install writes over nothing that it did not write; a path that cannot be installed to is
# refused before anything is written; nothing in a path is ever run; a path that cannot be
# removed is named, fails the uninstall and keeps its record for another try.
#   make_uninstall_test.sh COPY_DIR
set -euo pipefail
copy=$(cd "$1" && pwd)
source "$(dirname "$0")/../checks.sh"
scratch=$(mktemp -d)
# The folder that a case makes impossible to write to is made writable again before the
# scratch folder goes.
unwritable=""
trap '[[ -z "$unwritable" ]] || make_writable "$unwritable"; rm -rf "$scratch"' EXIT
stage="$scratch/stage"
record="$copy/build-package/make_install_record.txt"
rm -f "$record" "$copy/ran"

# -o shipped: the copy is built already, and building what is shipped would configure it anew.
run_make() { make -s -C "$copy" -o shipped "$@" >"$scratch/make.log" 2>&1; }
tree() { (cd "$1" && find . | LC_ALL=C sort); }
# said WHAT LINE: checks that make's output has LINE, once.
said() { check "$1" "$(grep -cxF -- "$2" "$scratch/make.log")" "1"; }
gone() { [[ -e "$1" || -L "$1" ]] && echo kept || echo gone; }
fresh_stage() { rm -rf "$stage" && mkdir -p "$stage"; }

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
  "/opt/tab"$'\t'"inside|/opt/tab"$'\t'"inside"
  "/opt/dot/.|/opt/dot"
  "/opt/up/..|/opt"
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
  check "$what: the record is gone" "$(gone "$record")" "gone"
done
check "nothing in a path was run" "$([[ -e "$copy/ran" ]] && echo ran || echo "not run")" "not run"

# A prefix that the install makes is removed with it, however it is written.
for prefix_given in /opt/new/. /opt/new/ /opt/new//sub/..; do
  fresh_stage
  run_make install PREFIX="$prefix_given" DESTDIR="$stage"
  status=0
  run_make uninstall || status=$?
  check "PREFIX=$prefix_given, made by the install: uninstall" "$status" "0"
  check "PREFIX=$prefix_given, made by the install: uninstall empties the stage" "$(tree "$stage")" "."
done

# A file of the user's in a folder that the install made keeps that folder and its parents.
fresh_stage
run_make install PREFIX="/opt/[b]" DESTDIR="$stage"
echo mine >"$stage/opt/[b]/share/panelview/mine.bmp"
run_make uninstall
check "a folder of the install's with the user's file in it stays" \
  "$(cd "$stage" && find . -type f)" "./opt/[b]/share/panelview/mine.bmp"

# A file that the user changed or replaced is theirs now: uninstall keeps it and names it, and
# removes what is still as the install wrote it, whatever its time stamp or permissions say.
# What the user did | to which file | what uninstall says it was.
changes=(
  "edited it|share/doc/panelview/copyright|changed"
  "wrote other bytes of the same size|share/panelview/HC-2.bmp|changed"
  "put another program in its place|bin/switchdump|changed"
  "put a link in its place|bin/panelview|replaced"
  "put a folder in its place|share/man/man1/switchdump.1.gz|replaced"
  "touched it|share/man/man1/panelview.1.gz|removed"
  "made it read-only|libexec/panelview/panelview|removed"
)
fresh_stage
run_make install DESTDIR="$stage"
installed="$stage/usr/local"
for row in "${changes[@]}"; do
  IFS='|' read -r change file _ <<<"$row"
  path="$installed/$file"
  case "$change" in
    "edited it") echo "my own notes" >>"$path" ;;
    "wrote other bytes of the same size")
      size=$(stat -c %s "$path")
      head -c "$size" /dev/zero >"$path"
      ;;
    "put another program in its place") cp "$(type -P true)" "$path" ;;
    "put a link in its place") rm "$path" && ln -s "$(type -P true)" "$path" ;;
    "put a folder in its place") rm "$path" && mkdir "$path" ;;
    "touched it") touch -d 2001-02-03 "$path" ;;
    "made it read-only") chmod a-w "$path" ;;
  esac
done
status=0
run_make uninstall || status=$?
check "uninstall with changed files succeeds" "$status" "0"
kept=0
for row in "${changes[@]}"; do
  IFS='|' read -r change file fate <<<"$row"
  path="$installed/$file"
  if [[ "$fate" == removed ]]; then
    check "$file, whose user $change: removed" "$(gone "$path")" "gone"
  else
    kept=$((kept + 1))
    check "$file, whose user $change: kept" "$(gone "$path")" "kept"
    said "$file, whose user $change: named" "-- Keeping: $path (it was $fate since make install wrote it)"
  fi
done
said "uninstall says how many it kept" \
  "make uninstall: kept $kept file(s), named above: changed or replaced since make install wrote them, or behind a link"
check "the other files are removed" "$(cd "$installed" && find . ! -type d | LC_ALL=C sort)" \
  "$(printf '%s\n' ./bin/panelview ./bin/switchdump ./share/doc/panelview/copyright ./share/panelview/HC-2.bmp)"
check "the record goes: nothing of the install's is left" "$(gone "$record")" "gone"

# A folder of the install's that the user moved elsewhere and left a link to: uninstall does not
# follow the link, even to a file that is byte for byte the install's.
fresh_stage
run_make install DESTDIR="$stage"
mv "$installed/share/panelview" "$scratch/pictures"
ln -s "$scratch/pictures" "$installed/share/panelview"
run_make uninstall
check "a file behind a link is kept" "$(gone "$scratch/pictures/HC-2.bmp")" "kept"
said "the link is named" \
  "-- Keeping: $installed/share/panelview/HC-2.bmp ($installed/share/panelview is a link now, and make uninstall does not follow it)"
check "the link stays" "$([[ -L "$installed/share/panelview" ]] && echo link)" "link"
# A prefix that is a link when installing is followed then, and at uninstall alike.
mkdir -p "$scratch/real prefix"
ln -s "$scratch/real prefix" "$scratch/linked prefix"
run_make install PREFIX="$scratch/linked prefix"
run_make uninstall
check "an install through a link made before it is removed through it" "$(tree "$scratch/real prefix")" "."

# What is in the way of the install, and is not a file that it wrote as it is now, stops it
# before anything is written. What stands there | where | the line that names it.
in_the_way=(
  "another program|bin/switchdump|it was there before, and no make install of build-package wrote it"
  "a file where a folder goes|share/panelview|the install puts a folder there"
  "a file of an earlier install, changed|share/doc/panelview/copyright|it was changed since make install wrote it"
)
for row in "${in_the_way[@]}"; do
  IFS='|' read -r what file line <<<"$row"
  fresh_stage
  earlier_record=""
  if [[ "$what" == *"earlier install"* ]]; then
    run_make install DESTDIR="$stage"
    echo "my own notes" >>"$installed/$file"
    earlier_record=$(cat "$record")
  else
    mkdir -p "$(dirname "$installed/$file")"
    echo "not the install's" >"$installed/$file"
  fi
  before=$(tree "$stage")
  status=0
  run_make install DESTDIR="$stage" || status=$?
  check "$what in the way: refused" "$status" "2"
  said "$what in the way: named" "make install: $installed/$file is in the way: $line"
  check "$what in the way: nothing written" "$(tree "$stage")" "$before"
  check "$what in the way: the record as it was" "$(cat "$record" 2>/dev/null || true)" "$earlier_record"
  rm -f "$record"
done

# A second install over the first, also with the prefix written otherwise, writes over its
# files and keeps the record of the folders that the first made.
for prefix_given in /usr/local /usr/local/. /usr/local/; do
  fresh_stage
  run_make install DESTDIR="$stage"
  status=0
  run_make install PREFIX="$prefix_given" DESTDIR="$stage" || status=$?
  check "a second install with PREFIX=$prefix_given" "$status" "0"
  run_make uninstall
  check "after a second install with PREFIX=$prefix_given, uninstall empties the stage" "$(tree "$stage")" "."
done

# Paths that cannot be installed to are refused with a line, before anything is written.
refused=(
  "PREFIX|/opt/new"$'\n'"line|it holds a newline"
  "DESTDIR|$stage/new"$'\n'"line|it holds a newline"
  "PREFIX|/opt/back\\slash|it holds a backslash"
  "DESTDIR|$stage/back\\slash|it holds a backslash"
  "PREFIX|opt/relative|it is not an absolute path"
  "PREFIX|/opt/space |it ends in a space, a tab or a carriage return, which CMake's install drops"
  "PREFIX|/opt/tab"$'\t'"|it ends in a space, a tab or a carriage return, which CMake's install drops"
  "PREFIX|/opt/slash/ |it ends in a space, a tab or a carriage return, which CMake's install drops"
  "PREFIX|/opt/100%|it holds a %, and the menu cannot start a command whose path holds one"
)
for row in "${refused[@]}"; do
  IFS='|' read -r -d '' variable value why <<<"$row" || true
  why=${why%$'\n'}
  what="$variable=${value//$'\n'/\\n}"
  fresh_stage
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

# A file that cannot be removed (its folder cannot be written to: made immutable as root, who
# may write anywhere else) is named, the uninstall fails, and its record stays until a second
# try succeeds.
make_unwritable() {
  if ((EUID == 0)); then chattr +i "$1" 2>/dev/null; else chmod a-w "$1"; fi
}
make_writable() {
  if ((EUID == 0)); then chattr -i "$1"; else chmod u+w "$1"; fi
}
fresh_stage
run_make install DESTDIR="$stage"
if make_unwritable "$installed/bin"; then
  unwritable="$installed/bin"
  status=0
  run_make uninstall || status=$?
  check "an uninstall that cannot remove a file fails" "$status" "2"
  check "it names the file" "$(grep -cF "cannot remove $installed/bin/switchdump:" "$scratch/make.log")" "1"
  check "its record stays" "$([[ -f "$record" ]] && echo kept)" "kept"
  make_writable "$unwritable"
  unwritable=""
  status=0
  run_make uninstall || status=$?
  check "the second try succeeds" "$status" "0"
  check "the second try leaves the stage empty" "$(tree "$stage")" "."
  check "the record goes once the uninstall has succeeded" "$(gone "$record")" "gone"
else
  echo "skipped: a folder cannot be made immutable here (chattr +i), so no path fails to be removed"
  run_make uninstall
fi

# Into the system's own folders, which the package manager owns, the install warns first, also
# where the prefix only leads there (here it stops at once: an empty build has nothing to
# install). PREFIX | DESTDIR | how many warnings.
mkdir -p "$scratch/empty_build"
ln -s / "$scratch/root"
warnings=(
  "/||1" "/usr||1" "/.||1" "/./usr||1" "/usr/local/..||1" "$scratch/root||1" "$scratch/root/usr/||1"
  "/usr/local||0" "/usr|$stage|0" "/usr|/|1"
)
for row in "${warnings[@]}"; do
  IFS='|' read -r prefix destdir expected <<<"$row"
  output=$(PANEL_INSTALL_PREFIX=$prefix PANEL_INSTALL_DESTDIR=$destdir \
    bash "$copy/packaging/make_install.sh" "$scratch/empty_build" 2>&1 || true)
  check "an install into PREFIX=$prefix DESTDIR=$destdir: warnings" \
    "$(grep -c "^make install: warning: .*belongs to the system's package manager" <<<"$output" || true)" "$expected"
done
finish_checks
