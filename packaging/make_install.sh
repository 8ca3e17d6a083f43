#!/usr/bin/env bash
# `make install`: the release build installed under PREFIX inside DESTDIR, with a record of
# its own of what it wrote, for `make uninstall` (see install_paths.sh). CMake's own install
# manifest cannot serve: it splits a path that holds `;` over several lines, and any other
# install of the build (as `make package` makes) overwrites it.
#   PANEL_INSTALL_PREFIX=... PANEL_INSTALL_DESTDIR=... make_install.sh BUILD_DIR
set -euo pipefail
build=$1
action=install
source "$(dirname "$0")/install_paths.sh"
prefix=$PANEL_INSTALL_PREFIX
destdir=$PANEL_INSTALL_DESTDIR
check_install_path PREFIX "$prefix"
check_install_path DESTDIR "$destdir" may_be_empty
record=$(record_file "$build")

if [[ -z "$destdir" && "$prefix" =~ ^/+(usr/*)?$ ]]; then
  echo "make install: warning: $prefix belongs to the system's package manager; files installed there can" \
    "overwrite a package's, and make uninstall then removes them too" >&2
fi
if [[ -f "$record" ]]; then
  { read -r _; IFS= read -r old_destdir; IFS= read -r old_prefix; } <"$record"
  if [[ "$old_destdir" != "destdir $destdir" || "$old_prefix" != "prefix $prefix" ]]; then
    echo "make install: warning: the earlier install (${old_destdir#destdir }${old_prefix#prefix }) is no" \
      "longer recorded; make uninstall will remove this one only" >&2
  fi
fi

# What the install writes, relative to the prefix: the same install into an empty scratch
# prefix, whose manifest holds no `;`.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR= cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
mapfile -t relative < <(sed "s|^$scratch/prefix/||" "$build/install_manifest.txt")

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
