#!/usr/bin/env bash
# `make uninstall`: removes the files that the last `make install` wrote, where it wrote them
# (inside the DESTDIR it used), then the folders it made, deepest first, where they are left
# empty; nothing else. A path that cannot be removed is named and the status is 1, and the
# record stays for another try; it goes once everything has gone. A DESTDIR or PREFIX given
# that is not the install's is refused.
#   PANEL_INSTALL_PREFIX=... PANEL_INSTALL_DESTDIR=... PANEL_INSTALL_GIVEN="PREFIX DESTDIR" \
#     make_uninstall.sh BUILD_DIR
set -euo pipefail
build=$1
record="$build/make_install_record.txt"  # as make_install.sh writes it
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

files=()
folders=()
destdir="" prefix=""
while IFS= read -r line; do
  case "$line" in
    "#"*) ;;
    "destdir "*) destdir=${line#destdir } ;;
    "prefix "*) prefix=${line#prefix } ;;
    "file "*) files+=("${line#file }") ;;
    "folder "*) folders+=("${line#folder }") ;;
  esac
done <"$record"

for given in ${PANEL_INSTALL_GIVEN:-}; do
  case "$given" in
    DESTDIR) recorded=$destdir value=$PANEL_INSTALL_DESTDIR ;;
    PREFIX) recorded=$prefix value=$PANEL_INSTALL_PREFIX ;;
    *) continue ;;
  esac
  if [[ "$value" != "$recorded" ]]; then
    echo "make uninstall: the last make install used $given=$recorded, not $given=$value: give that one," \
      "or none; nothing was removed" >&2
    exit 1
  fi
done

failed=0
for file in "${files[@]}"; do
  [[ -e "$file" || -L "$file" ]] || continue
  echo "-- Removing: $file"
  if ! error=$(rm -f -- "$file" 2>&1); then
    echo "make uninstall: cannot remove $file: ${error##*: }" >&2
    failed=$((failed + 1))
  fi
done
# Deepest first: a folder's own folders go before it.
while IFS= read -r folder; do
  [[ -d "$folder" && ! -L "$folder" ]] || continue
  if [[ -n "$(find "$folder" -mindepth 1 -maxdepth 1 -print -quit 2>&1)" ]]; then
    echo "-- Keeping: $folder (it holds files that make install did not write)"
  elif echo "-- Removing: $folder" && ! error=$(rmdir -- "$folder" 2>&1); then
    echo "make uninstall: cannot remove $folder: ${error##*: }" >&2
    failed=$((failed + 1))
  fi
done < <(for folder in "${folders[@]}"; do
  slashes=${folder//[!\/]/}
  printf '%d %s\n' "${#slashes}" "$folder"
done | sort -rn -k1,1 | cut -d' ' -f2-)

if ((failed > 0)); then
  echo "make uninstall: $failed path(s) above could not be removed; $record is kept, so that" \
    "make uninstall can try again" >&2
  exit 1
fi
rm -f -- "$record"
