#!/usr/bin/env bash
# `make install`: the release build installed under PREFIX inside DESTDIR, with a record of
# its own of what it wrote, for `make uninstall`. CMake's own install manifest cannot serve: it
# splits a path that holds `;` over several lines, and any other install of the build (as
# `make package` makes) overwrites it. PREFIX and DESTDIR come from make through the
# environment, never through a shell's command line, so no character of a path is run or read
# as the shell's.
#   PANEL_INSTALL_PREFIX=... PANEL_INSTALL_DESTDIR=... make_install.sh BUILD_DIR
# The record, BUILD_DIR/make_install_record.txt, holds one path a line, exactly as it is:
#   # a comment line
#   destdir <DESTDIR as given, maybe empty>
#   prefix <PREFIX>
#   file <a file the install wrote, DESTDIR included>
#   folder <a folder the install made, DESTDIR included>
set -euo pipefail
build=$1
record="$build/make_install_record.txt"

# check_install_path WHAT VALUE [may_be_empty]: stops with a line that says why when VALUE
# cannot be installed to: a newline (the record holds one path a line), a backslash (CMake's
# install takes it for a folder separator) or a relative path.
check_install_path() {
  local what=$1 value=$2 why=""
  [[ -z "$value" && -n "${3:-}" ]] && return 0
  case "$value" in
    *$'\n'*) why="it holds a newline" ;;
    *\\*) why="it holds a backslash, which CMake's install takes for a folder separator" ;;
    /*) ;;
    *) why="it is not an absolute path" ;;
  esac
  [[ -z "$why" ]] && return 0
  echo "make install: $what cannot be used: $why; nothing was written" >&2
  exit 1
}

prefix=$PANEL_INSTALL_PREFIX
destdir=$PANEL_INSTALL_DESTDIR
check_install_path PREFIX "$prefix"
check_install_path DESTDIR "$destdir" may_be_empty

if [[ -z "$destdir" && "$prefix" =~ ^/+(usr/*)?$ ]]; then
  echo "make install: warning: $prefix belongs to the system's package manager; files installed there can" \
    "overwrite a package's, and make uninstall then removes them too" >&2
fi
if [[ -f "$record" ]]; then
  { read -r _; IFS= read -r old_destdir; IFS= read -r old_prefix; } <"$record"
  if [[ "$old_destdir" != "destdir $destdir" || "$old_prefix" != "prefix $prefix" ]]; then
    echo "make install: warning: this replaces the record of the earlier install in" \
      "${old_destdir#destdir }${old_prefix#prefix }; make uninstall will remove this one only" >&2
  fi
fi

# What the install writes, relative to the prefix: the same install into an empty scratch
# prefix, whose manifest holds no `;`.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR='' cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
relative=()
while IFS= read -r path || [[ -n "$path" ]]; do relative+=("${path#"$scratch/prefix/"}"); done <"$build/install_manifest.txt"

# The record names each file and each folder that does not exist yet, so that uninstall
# removes only folders that this install made. It is written first: an install that fails
# half way can still be removed.
{
  echo "# what make install wrote, for make uninstall: one path a line, DESTDIR included"
  echo "destdir $destdir"
  echo "prefix $prefix"
  declare -A seen=()
  for path in "${relative[@]}"; do
    file="$destdir$prefix/$path"
    echo "file $file"
    folder=$(dirname -- "$file")
    while [[ "$folder" != / && -z "${seen[$folder]:-}" && ! -e "$folder" ]]; do
      seen[$folder]=1
      echo "folder $folder"
      folder=$(dirname -- "$folder")
    done
  done
} >"$scratch/record"
cp "$scratch/record" "$record"

DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
