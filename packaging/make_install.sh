#!/usr/bin/env bash
# `make install`: the build of what is shipped installed under PREFIX inside DESTDIR, with a
# record of its own of what it wrote, for `make uninstall` (install_record.sh says what it
# holds). CMake's own install manifest cannot serve: it splits a path that holds `;` over
# several lines, and every other install of the build (as `make package` makes) writes the
# same file. PREFIX and DESTDIR come from make through the environment, never through a
# shell's command line, so no character of a path is run or read as the shell's.
#   PANEL_INSTALL_PREFIX=... PANEL_INSTALL_DESTDIR=... make_install.sh BUILD_DIR
# The build is first installed with the same prefix into a scratch folder, so that every file
# is known with its size and checksum before anything is written where it belongs. A file in
# the way that no make install of this build wrote, or one changed since, stops the install
# before it writes anything: it may be another program's or the user's own, and writing over
# it would lose it. A later install to the same place adds to the record: make uninstall
# removes what each of them wrote.
set -euo pipefail
build=$1
record="$build/make_install_record.txt"
source "$(dirname "$0")/install_record.sh"

# check_install_path WHAT VALUE [may_be_empty]: stops with a line that says why when VALUE
# cannot be installed to: a newline (the record holds one path a line), a backslash (CMake's
# install takes it for a folder separator) or a relative path; in the prefix also a space, a
# tab or a carriage return at the end, which CMake's install drops, so that the files would
# land elsewhere than the record says, and a `%`, which the desktop entry must write as `%%`
# and which the menu then does not find the command under.
check_install_path() {
  local what=$1 value=$2 why="" trailing=$' \t\r'
  [[ -z "$value" && -n "${3:-}" ]] && return 0
  case "$value" in
    *$'\n'*) why="it holds a newline" ;;
    *\\*) why="it holds a backslash, which CMake's install takes for a folder separator" ;;
    /*) ;;
    *) why="it is not an absolute path" ;;
  esac
  if [[ -z "$why" && "$what" == PREFIX ]]; then
    if [[ "$value" == *[$trailing] ]]; then
      why="it ends in a space, a tab or a carriage return, which CMake's install drops"
    elif [[ "$value" == *%* ]]; then
      why="it holds a %, and the menu cannot start a command whose path holds one"
    fi
  fi
  [[ -z "$why" ]] && return 0
  echo "make install: $what cannot be used: $why; nothing was written" >&2
  exit 1
}

prefix=$PANEL_INSTALL_PREFIX
destdir=$PANEL_INSTALL_DESTDIR
check_install_path PREFIX "$prefix"
check_install_path DESTDIR "$destdir" may_be_empty
lock_install_record "make install" "$build"

# Where the files go as the system finds it: `/.`, `/usr/local/..` and a link to `/` are the
# system's folders as much as `/` and `/usr` are.
physical_folder "$destdir$prefix"
place=$physical
if [[ "$place" == / || "$place" == /usr ]]; then
  where="$destdir$prefix"
  [[ "$where" == "$place" ]] || where="$where (that is, $place)"
  echo "make install: warning: $where belongs to the system's package manager; a package installed later" \
    "can write over these files" >&2
fi

# What the record says of the earlier install to the same place: the entries of each path,
# one a line (versions), and the folders it made. An earlier make install's entries name a path
# alone; what is there now is taken for what it wrote. A record of another place is replaced.
declare -A versions=()
earlier=() folders=()
if [[ -f "$record" ]]; then
  read_install_record "$record"
  physical_folder "$record_destdir$record_prefix"
  if [[ "$physical" != "$place" ]]; then
    echo "make install: warning: this replaces the record of the earlier install in" \
      "$record_destdir$record_prefix; make uninstall will remove this one only" >&2
  else
    for entry in "${record_entries[@]}"; do
      if [[ "$entry" == "file /"* ]]; then
        physical_path "${entry#file }"
        entry_on_disk "$physical"
        [[ -n "$entry" ]] || continue
      fi
      earlier+=("$entry")
      entry_path "$entry"
      versions[$path]+="$entry"$'\n'
    done
    for folder in "${record_folders[@]}"; do
      ((record_legacy == 0)) || { physical_folder "$folder"; folder=$physical; }
      folders+=("$folder")
    done
  fi
fi

scratch=$(mktemp -d)
# The running `cmake --install` is stopped, with what it started, before its scratch folder is
# removed, however the script ends: it would write on into the folder otherwise.
install_process=""
stop_install() {
  [[ -n "$install_process" ]] || return 0
  kill -TERM -- "-$install_process" 2>/dev/null || true
  wait "$install_process" 2>/dev/null || true
  install_process=""
}
trap 'stop_install; rm -rf -- "$scratch" "$record.part"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# run_install DESTDIR: `cmake --install` of the build with the prefix into DESTDIR, in a process
# group of its own, so that a signal to this script stops it and everything it started.
run_install() {
  local status=0
  DESTDIR=$1 setsid cmake --install "$build" --prefix "$prefix" &
  install_process=$!
  wait "$install_process" || status=$?
  install_process=""
  return "$status"
}

run_install "$scratch/stage" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
staged="$scratch/stage"
if [[ -z "$(find "$staged" -mindepth 1 -print -quit 2>/dev/null)" ]]; then
  echo "make install: the install of $build wrote nothing" >&2
  exit 1
fi

# What this install writes: an entry for each file and link, as the scratch install wrote it
# and named where it goes, and each folder on the way that does not exist yet, DESTDIR's and the
# prefix's among them. Where a folder must go and something else stands, the install is
# blocked.
entries=() blocked=()
declare -A new_paths=() recorded_folders=()
for folder in "${folders[@]}"; do recorded_folders[$folder]=1; done
note_new_folders() {
  physical_folder "$1"
  local folder=$physical
  while [[ "$folder" != / && ! -e "$folder" && ! -L "$folder" ]]; do
    if [[ -z "${recorded_folders[$folder]:-}" ]]; then
      recorded_folders[$folder]=1
      folders+=("$folder")
    fi
    folder=${folder%/*}
    folder=${folder:-/}
  done
  if [[ ! -d "$folder" ]]; then
    blocked+=("$folder")
  fi
}
while IFS= read -r -d '' relative; do
  target="$destdir/$relative"
  if [[ -d "$staged/$relative" && ! -L "$staged/$relative" ]]; then
    note_new_folders "$target"
  else
    physical_path "$target"
    entry_on_disk "$staged/$relative" "$physical"
    entries+=("$entry")
    new_paths[$physical]=1
  fi
done < <(find "$staged" -mindepth 1 -printf '%P\0' | sort -z)

# A file in the way: another program's, the user's, or one of ours that was changed since.
in_the_way=0
for entry in "${entries[@]}"; do
  entry_path "$entry"
  [[ -e "$path" || -L "$path" ]] || continue
  written=${versions[$path]:-}
  entry_on_disk "$path"
  [[ -n "$entry" && $'\n'"$written" == *$'\n'"$entry"$'\n'* ]] && continue
  if [[ -n "$written" ]]; then
    echo "make install: $path is in the way: it was changed since make install wrote it" >&2
  else
    echo "make install: $path is in the way: it was there before, and no make install of $build wrote it" >&2
  fi
  in_the_way=$((in_the_way + 1))
done
declare -A told=()
for folder in "${blocked[@]}"; do
  [[ -z "${told[$folder]:-}" ]] || continue
  told[$folder]=1
  echo "make install: $folder is in the way: the install puts a folder there" >&2
  in_the_way=$((in_the_way + 1))
done
if ((in_the_way > 0)); then
  echo "make install: nothing was written; move what is in the way elsewhere, or remove it, then run" \
    "make install again" >&2
  exit 1
fi

# write_record ENTRY...: the record with the given entries (each once) and every folder.
write_record() {
  local entry
  declare -A seen=()
  {
    echo "# what make install wrote, for make uninstall (packaging/install_record.sh reads it)"
    echo "destdir $destdir"
    echo "prefix $prefix"
    for entry; do
      [[ -z "${seen[$entry]:-}" ]] || continue
      seen[$entry]=1
      echo "$entry"
    done
    for entry in "${folders[@]}"; do echo "folder $entry"; done
  } >"$record.part"
  mv -f -- "$record.part" "$record"
}

# The record names the earlier install's files and this one's before anything is written, so
# that an install that stops half way can still be removed; once this one has succeeded, only
# its own entries are left for the paths that it wrote.
write_record "${earlier[@]}" "${entries[@]}"
status=0
run_install "$destdir" || status=$?
if ((status != 0)); then
  echo "make install: the install failed; $record names what it may have written, for make uninstall" >&2
  exit "$status"
fi
kept=()
for entry in "${earlier[@]}"; do
  entry_path "$entry"
  [[ -z "${new_paths[$path]:-}" ]] && [[ -e "$path" || -L "$path" ]] && kept+=("$entry")
done
write_record "${kept[@]}" "${entries[@]}"
