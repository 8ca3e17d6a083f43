#!/usr/bin/env bash
# The make targets a newcomer reaches for: `make help` lists every target once, `make install`
# puts the programs under PREFIX inside DESTDIR (naming PREFIX alone in the files that name
# paths), and `make uninstall` with the same DESTDIR removes that again, even after other
# installs of the build (as `make package` makes), and leaves alone what it did not install. Run in the built copy
# of the sources (configured_copy.sh), whose build `make install` finds as build-package/.
#   make_conventions_test.sh SOURCE_DIR COPY_DIR
set -euo pipefail
source_dir=$1
copy=$(cd "$2" && pwd)
source "$(dirname "$0")/../checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# make help: one line per target, each target of the Makefile (its .PHONY list) once.
declared=$(sed -n 's/^\.PHONY://p' "$source_dir/Makefile" | tr ' ' '\n' | sed '/^$/d' | sort)
listed=$(make -s -C "$source_dir" help | awk '$1 == "make" { print $2 }' | sort)
check "make help lists every target once" "$listed" "$declared"

# Folders of the program's own, which uninstall removes when they are left empty.
own_folders=(libexec/panelview share/panelview share/doc/panelview)
# (PREFIX given to make, or none | where the files land inside DESTDIR)
for row in "|usr/local" "/opt/panel view|opt/panel view"; do
  IFS='|' read -r prefix_given prefix_path <<<"$row"
  stage="$scratch/stage"
  prefix="/$prefix_path"
  what="PREFIX ${prefix_given:-unset}"
  rm -rf "$stage"
  # Files of other programs in the same folders.
  mkdir -p "$stage$prefix/bin" "$stage$prefix/share/icons/hicolor/16x16/apps"
  touch "$stage$prefix/bin/other-program" "$stage$prefix/share/icons/hicolor/16x16/apps/other.png"

  # -o shipped: the copy is built already, and building what is shipped would configure it anew.
  make -s -C "$copy" -o shipped install ${prefix_given:+PREFIX="$prefix_given"} DESTDIR="$stage" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; exit 1; }
  outside=$(cd "$stage" && find . -type f ! -path "./$prefix_path/*")
  check "$what: nothing installed outside $prefix" "$outside" ""
  for file in bin/panelview bin/switchdump libexec/panelview/panelview share/panelview/HC-2.bmp; do
    check "$what: $file" "$([[ -f "$stage$prefix/$file" ]] && echo installed)" "installed"
  done
  check "$what: the desktop entry names the prefix, not DESTDIR" \
    "$(grep '^Exec=' "$stage$prefix/share/applications/io.github.panelview.panelview.desktop")" \
    "Exec=\"$prefix/bin/panelview\""
  check "$what: the launcher names the prefix, not DESTDIR" \
    "$(grep -c "^exec '$prefix/libexec/panelview/panelview'" "$stage$prefix/bin/panelview")" "1"

  # Another install of the same build overwrites CMake's own manifest, as `make package` does.
  cmake --install "$copy/build-package" --prefix "$scratch/elsewhere" >/dev/null
  make -s -C "$copy" uninstall DESTDIR="$stage" >"$scratch/uninstall.log" 2>&1 ||
    { cat "$scratch/uninstall.log"; exit 1; }
  check "$what: uninstall leaves only the other programs' files" \
    "$(cd "$stage$prefix" && find . -type f | sort)" "$(printf './bin/other-program\n./share/icons/hicolor/16x16/apps/other.png')"
  for folder in "${own_folders[@]}"; do
    check "$what: uninstall removes $folder" "$([[ -e "$stage$prefix/$folder" ]] && echo left || echo removed)" "removed"
  done
  check "$what: the other install is left alone" "$([[ -f "$scratch/elsewhere/bin/switchdump" ]] && echo kept)" "kept"
  rm -rf "$scratch/elsewhere"
done

# With nothing installed, uninstall says so and fails.
status=0
output=$(make -s -C "$copy" uninstall 2>&1) || status=$?
check "uninstall with nothing installed fails" "$status" "2"
check "uninstall with nothing installed says why" "$(grep -c 'there is no install to remove' <<<"$output")" "1"
finish_checks
