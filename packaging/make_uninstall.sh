#!/usr/bin/env bash
# `make uninstall`: removes the files that `make install` wrote, where it wrote them (inside the
# DESTDIR it used), while they are still as it wrote them, then the folders it made, deepest
# first, where they are left empty; nothing else. A file that was changed or replaced since,
# and one that a link now stands on the way to, is kept and named, and the end says how many
# were kept: the first is the user's now, and the second lies in a folder that is not the
# install's. A path that cannot be removed is named and the status is 1, and the record stays
# for another try; it goes once everything else has gone. A DESTDIR or PREFIX given that is
# not the install's is refused.
#   PANEL_INSTALL_PREFIX=... PANEL_INSTALL_DESTDIR=... PANEL_INSTALL_GIVEN="PREFIX DESTDIR" \
#     make_uninstall.sh BUILD_DIR
set -euo pipefail
build=$1
record="$build/make_install_record.txt"
source "$(dirname "$0")/install_record.sh"
if [[ ! -f "$record" ]]; then
  echo "make uninstall: $record is missing: there is no install to remove (make install writes it)" >&2
  # An install by an earlier Makefile kept CMake's manifest instead: installing again to the
  # same place writes the record.
  if [[ -f "$build/make_install_manifest.txt" ]]; then
    echo "make uninstall: $build/make_install_manifest.txt is from an older make install; run make install" \
      "again with its PREFIX and DESTDIR, then make uninstall" >&2
  fi
  exit 1
fi
lock_install_record "make uninstall" "$build"
read_install_record "$record"
if ((record_legacy > 0)); then
  echo "make uninstall: $record is from an older make install, which kept no checksums; run make install" \
    "again with its PREFIX and DESTDIR, then make uninstall" >&2
  exit 1
fi

for given in ${PANEL_INSTALL_GIVEN:-}; do
  case "$given" in
    DESTDIR) recorded=$record_destdir value=$PANEL_INSTALL_DESTDIR ;;
    PREFIX) recorded=$record_prefix value=$PANEL_INSTALL_PREFIX ;;
    *) continue ;;
  esac
  if [[ "$value" != "$recorded" ]]; then
    echo "make uninstall: the last make install used $given=$recorded, not $given=$value: give that one," \
      "or none; nothing was removed" >&2
    exit 1
  fi
done

# Each path once, in the record's order, with every entry that the record has for it.
paths=()
declare -A versions=()
for entry in "${record_entries[@]}"; do
  entry_path "$entry"
  [[ -n "${versions[$path]:-}" ]] || paths+=("$path")
  versions[$path]+="$entry"$'\n'
done

failed=0 kept=0
for path in "${paths[@]}"; do
  [[ -e "$path" || -L "$path" ]] || continue
  link_on_the_way "$path"
  entry_on_disk "$path"
  if [[ -n "$link" ]]; then
    echo "-- Keeping: $path ($link is a link now, and make uninstall does not follow it)"
  elif [[ -z "$entry" || $'\n'"${versions[$path]}" != *$'\n'"${entry%% *} "* ]]; then
    echo "-- Keeping: $path (it was replaced since make install wrote it)"
  elif [[ $'\n'"${versions[$path]}" != *$'\n'"$entry"$'\n'* ]]; then
    echo "-- Keeping: $path (it was changed since make install wrote it)"
  else
    echo "-- Removing: $path"
    if ! error=$(rm -f -- "$path" 2>&1); then
      echo "make uninstall: cannot remove $path: ${error##*: }" >&2
      failed=$((failed + 1))
    fi
    continue
  fi
  kept=$((kept + 1))
done
# Deepest first: a folder's own folders go before it. A folder that a link now stands in, or
# on the way to, is not the install's any more.
while IFS= read -r folder; do
  link_on_the_way "$folder/"
  [[ -d "$folder" && -z "$link" ]] || continue
  if [[ -n "$(find "$folder" -mindepth 1 -maxdepth 1 -print -quit 2>&1)" ]]; then
    echo "-- Keeping: $folder (it is not empty)"
  elif echo "-- Removing: $folder" && ! error=$(rmdir -- "$folder" 2>&1); then
    echo "make uninstall: cannot remove $folder: ${error##*: }" >&2
    failed=$((failed + 1))
  fi
done < <(for folder in "${record_folders[@]}"; do
  slashes=${folder//[!\/]/}
  printf '%d %s\n' "${#slashes}" "$folder"
done | sort -rn -k1,1 | cut -d' ' -f2-)

if ((kept > 0)); then
  echo "make uninstall: kept $kept file(s), named above: changed or replaced since make install wrote" \
    "them, or behind a link"
fi
if ((failed > 0)); then
  echo "make uninstall: $failed path(s) above could not be removed; $record is kept, so that" \
    "make uninstall can try again" >&2
  exit 1
fi
rm -f -- "$record"
