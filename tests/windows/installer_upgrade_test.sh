#!/usr/bin/env bash
# A newer version installs over an older one in place, in the folder the older one was
# installed into: one entry in the installed programs, with the newer version, its files and
# its home page; the older one then cannot be installed over it; and removing it leaves
# nothing. The newer version is the Windows build of the copy of the sources with another
# version, date and addresses (tests/packaging/configured_copy.sh with `windows`), whose zip
# and installer also carry its version in their names and its date in their files' times.
#   installer_upgrade_test.sh WINEPREFIX OLDER.msi OLDER_VERSION COPY_DIR INSTALL_PROBE.exe
# It installs into the build's prefix and removes what it installed, whatever happens. Exits 77
# (skipped) when Wine is not installed.
set -uo pipefail
prefix=$1
older_msi=$2
older_version=$3
copy=$4
install_probe_program=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../checks.sh"
source "$here/../packaging/configured_copy_values.sh"
source "$here/installer_steps.sh"
unset DISPLAY
use_prefix_for_installs "$prefix"
need_tools zipinfo msiinfo unzip
trap remove_installed_panelview EXIT

newer_zip="$copy/build-win32/panelview-$copy_version-win32.zip"
newer_msi="$copy/build-win32/panelview-$copy_version-win32.msi"
for file in "$newer_zip" "$newer_msi"; do
  [[ -f "$file" ]] || { echo "FAIL no $(basename "$file") in the copy's build"; exit 1; }
done
# The sources' date, in the zip's times (to the two seconds it keeps) and the installer's.
check "the zip's times are the sources' date" "$(zipinfo -T "$newer_zip" | awk '/^[-d]/ { print $7 }' | sort -u)" \
  "$(TZ=UTC0 date -d "@$copy_date_epoch" +%Y%m%d.%H%M%S)"
# Its README.txt names the copy's home page, on a line of its own with CR LF as the others.
readme=$(unzip -p "$newer_zip" "panelview-$copy_version-win32/README.txt")
check "the copy's README.txt names its home page" "$(grep -c "^Home page: $copy_homepage"$'\r$' <<<"$readme")" "1"
check "every line of the copy's README.txt ends in CR LF" "$(grep -c $'\r$' <<<"$readme"),$(grep -c '' <<<"$readme")" \
  "$(grep -c '' <<<"$readme"),$(grep -c '' <<<"$readme")"
check "the installer's dates are the sources' date" \
  "$(TZ=UTC0 msiinfo suminfo "$newer_msi" | sed -n 's/^\(Created\|Last saved\): //p' | sort -u)" \
  "$(TZ=UTC0 date -d "@$copy_date_epoch" '+%a %b %e %H:%M:%S %Y')"

remove_installed_panelview  # what an earlier run that was cut short may have left
# Installed into a folder of the user's choice (one with a space), where the newer version
# finds it and replaces it; nothing goes into Program Files.
program_files_folder_unix=$install_folder_unix
install_folder='C:\panelview elsewhere'
install_folder_unix=$(winepath -u "$install_folder" 2>/dev/null)
install_package "$older_msi" "INSTALLFOLDER=$install_folder"
check "version $older_version installs" "$install_status" "0"
check "it installs into the folder chosen" "$(ls "$install_folder_unix" | tr '\n' ' ')" "$shipped_files "
check_entry "$older_version"

install_package "$newer_msi"
check "version $copy_version installs over it" "$install_status" "0"
check_entry "$copy_version"
check "the entry's home page" "$(entry_value URLInfoAbout)" "$copy_homepage"
check "the installed files" "$(ls "$install_folder_unix" | tr '\n' ' ')" "$shipped_files "
check "nothing in Program Files" "$([[ -e "$program_files_folder_unix" ]] && echo there || echo none)" "none"
check "the newer panelview.exe in place" \
  "$(windows install_probe version "$install_folder\\panelview.exe" | sed -n 's/^product_version=//p')" \
  "$(four_numbers "$copy_version")"
check "the shortcut still opens it" "$(windows install_probe shortcut panelview | sed -n 's/^target=//p')" \
  "$install_folder\\panelview.exe"

install_package "$older_msi"
check "version $older_version is not installed over it" "$([[ $install_status != 0 ]] && echo refused)" "refused"
check_entry "$copy_version"

remove_package "$newer_msi"
check "the removal succeeds silently" "$remove_status" "0"
check_nothing_left
finish_checks
