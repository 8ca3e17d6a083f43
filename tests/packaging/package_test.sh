#!/usr/bin/env bash
# Builds the Debian package of the build (as `make package` does, but into a scratch folder)
# and checks its control data, its exact contents, the stripped and hardened programs, the
# paths that the launcher and the desktop entry name, and that lintian, with every check and
# remark it has, finds nothing to say.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/../checks.sh"
need_tools cpack dpkg-deb dpkg-shlibdeps lintian file readelf
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
architecture=$(dpkg --print-architecture)
package="$scratch/panelview_${version}_$architecture.deb"
[[ -f "$package" ]] || { echo "no $package"; ls "$scratch"; exit 1; }

check_match() {  # check_match WHAT ACTUAL EXTENDED_REGEX
  if grep -qE "$3" <<<"$2"; then echo "ok   $1"; else echo "FAIL $1: '$2' does not match $3"; failures=$((failures + 1)); fi
}
field() { dpkg-deb --field "$package" "$1"; }

check "package name" "$(field Package)" "panelview"
check "version" "$(field Version)" "$version"
check "architecture" "$(field Architecture)" "$architecture"
check "section" "$(field Section)" "education"
check "priority" "$(field Priority)" "optional"
check_match "maintainer with an address" "$(field Maintainer)" '^[^<>]+ <[^@<>]+@[^@<>]+\.[a-z]+>$'
check_match "a summary" "$(field Description | head -n1)" '^[a-z].{10,79}$'
check_match "an extended description" "$(field Description | sed -n 2p)" '^ [^ ].*'
# Found by dpkg-shlibdeps from the programs, with versions.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  check_match "depends on $library" "$depends" "(^|, )${library//+/\\+} \(>= [^)]+\)(,|$)"
done
# Qt loads its Wayland plugin at run time, so no library dependency names it.
check "recommends Qt's Wayland plugin" "$(field Recommends)" "qt6-wayland"
check "the metadata's release is the package's version" \
  "$(dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/metainfo/io.github.panelview.panelview.metainfo.xml |
     sed -n 's/.*<release version="\([^"]*\)".*/\1/p' | head -n1)" "$version"

# Every file of the package, and nothing else, under /usr.
expected_files="./usr/bin/panelview
./usr/bin/switchdump
./usr/libexec/panelview/panelview
./usr/share/applications/io.github.panelview.panelview.desktop
./usr/share/doc/panelview/changelog.gz
./usr/share/doc/panelview/copyright
./usr/share/lintian/overrides/panelview
$(for size in 16 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x$size/apps/panelview.png"; done)
./usr/share/man/man1/panelview.1.gz
./usr/share/man/man1/switchdump.1.gz
./usr/share/metainfo/io.github.panelview.panelview.metainfo.xml
./usr/share/panelview/HC-2.bmp"
check "the files in the package" \
  "$(dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { print $6 }' | sort)" "$(sort <<<"$expected_files")"
check "owned by root" "$(dpkg-deb --contents "$package" | awk '{ print $2 }' | sort -u)" "root/root"

dpkg-deb --extract "$package" "$scratch/root"
for program in usr/bin/switchdump usr/libexec/panelview/panelview; do
  check_match "$program is a stripped program" "$(file -b "$scratch/root/$program")" '^ELF .*, stripped$'
  # lintian checks the rest of the hardening (relocations read-only at start, fortified
  # functions, position independence), but not the stack protector.
  check "$program has the stack protector" \
    "$(readelf --dyn-syms --wide "$scratch/root/$program" | grep -c ' UND __stack_chk_fail@')" "1"
  check "$program keeps no compiler comment" "$(readelf -S --wide "$scratch/root/$program" | grep -c ' \.comment ')" "0"
done
check "the launcher starts the installed program" \
  "$(grep -c "^exec '/usr/libexec/panelview/panelview' \"\$@\"$" "$scratch/root/usr/bin/panelview")" "1"
check "the launcher falls back to the installed picture" \
  "$(grep -c "cd '/usr/share/panelview'" "$scratch/root/usr/bin/panelview")" "1"
desktop_entry="$scratch/root/usr/share/applications/io.github.panelview.panelview.desktop"
check "the desktop entry starts /usr/bin/panelview" "$(grep '^Exec=' "$desktop_entry")" 'Exec="/usr/bin/panelview"'
check "the desktop entry's folder" "$(grep '^Path=' "$desktop_entry")" 'Path=/usr/share/panelview'
check "the manual names the installed picture" \
  "$(zcat "$scratch/root/usr/share/man/man1/panelview.1.gz" | grep -c '^\.I "/usr/share/panelview/HC\\-2\.bmp"$')" "1"
check "the copyright file names the MIT (Expat) licence" \
  "$(grep -c '^License: Expat$' "$scratch/root/usr/share/doc/panelview/copyright")" "1"

# lintian with its informational, experimental and pedantic tags: any tag fails the test.
# (The package's overrides, each with its reason, are in packaging/debian/lintian-overrides.)
# lintian's status then tells only whether lintian itself worked.
lintian --fail-on none -I -E --pedantic "$package" >"$scratch/lintian.txt" 2>"$scratch/lintian_errors.txt" ||
  { echo "FAIL lintian could not check the package:"; cat "$scratch/lintian_errors.txt"; exit 1; }
check "lintian -I -E --pedantic reports no tag" "$(grep -E '^[A-Z]: ' "$scratch/lintian.txt" || true)" ""
finish_checks
