#!/usr/bin/env bash
# The Windows package as a user gets it: the zip's contents, then the installer under Wine,
# silently, as an administrator deploys it (msiexec /qn): the files it puts into Program
# Files\panelview (the zip's very bytes), the entry in the list of installed programs with its
# version, the Start-menu shortcut's target and working folder, the panel started as the
# shortcut starts it (its window, the grey marks of the bundled picture, no error box, on a
# virtual X display), opened through the shortcut (in front of its console window), and a
# removal that leaves nothing behind.
#   installer_test.sh WINEPREFIX PACKAGE.zip PACKAGE.msi VERSION INSTALL_PROBE.exe WINDOW_PROBE.exe
# It installs into the build's prefix and removes the package again, whatever happens; the
# probe sees every window of the prefix, so the window tests must not run beside it. Exits 77
# (skipped) when Wine is not installed.
set -uo pipefail
prefix=$1
zip_file=$2
msi_file=$3
version=$4
install_probe_program=$5
probe_program=$6
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window_helpers.sh"
source "$here/installer_steps.sh"
source "$here/../../scripts/wine_env.sh"
wine_available || exit 77
tools_from=scripts/windows_deps.sh
begin_window_test unzip msiinfo objdump import convert

# Every Windows program of the test runs on the virtual display, in a session of Wine of its
# own (see wine_wait_for_own_session), which the panel's window joins later.
source "$here/wine_window.sh"
start_virtual_display "$scratch" 1920x1200x24 || exit 1
use_prefix_for_installs "$prefix"
trap 'remove_installed_panelview; clean_up' EXIT

# The zip: one folder named as the package, holding the five files; the text files with CR LF
# line ends.
top="panelview-$version-win32"
check "the zip's files" "$(unzip -Z1 "$zip_file" | tr '\n' ' ')" \
  "$top/ $(for file in $shipped_files; do printf '%s ' "$top/$file"; done)"
unzip -q "$zip_file" -d "$scratch/unpacked"
ln -s "$scratch/unpacked/$top" "$scratch/zip"
for text in LICENSE.txt README.txt; do
  check "$text has CR LF line ends" \
    "$(grep -c $'\r$' "$scratch/zip/$text"),$(grep -c '' "$scratch/zip/$text")" \
    "$(grep -c '' "$scratch/zip/$text"),$(grep -c '' "$scratch/zip/$text")"
done
check "README.txt names the version" "$(grep -c "^panelview $version for Windows" "$scratch/zip/README.txt")" "1"
check "README.txt names the folder of 64-bit Windows" \
  "$(grep -cF 'into Program Files (x86)\panelview' "$scratch/zip/README.txt")" "1"
# The programs link only DLLs of the system; README.txt names the C run time among them.
check "the DLLs the programs import" \
  "$(objdump -p "$scratch/zip/panelview.exe" "$scratch/zip/switchdump.exe" | sed -n 's/^\tDLL Name: //p' |
     sort -fu | tr '\n' ' ')" \
  "GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll "
check "README.txt names the C run time" "$(grep -c "the system's own, msvcrt.dll" "$scratch/zip/README.txt")" "1"

# The installer's File table gives the programs their version, which Windows Installer
# compares on an upgrade; only the files without a version keep a hash.
program_version=$(four_numbers "$version")
check "the installer's file versions" \
  "$(msiinfo export "$msi_file" File | awk -F'\t' 'NR > 3 { print $3 "=" $5 }' | sort | tr '\n' ' ')" \
  "HC-2.bmp= LICENSE.txt= README.txt= panelview.exe=$program_version switchdump.exe=$program_version "
check "the installer's file hashes" \
  "$(msiinfo export "$msi_file" MsiFileHash | awk 'NR > 3 { print $1 }' | sort | tr '\n' ' ')" \
  "HC_2.bmp LICENSE.txt README.txt "
# An upgrade removes the older version before it installs anything.
check "the older version goes first" \
  "$(msiinfo export "$msi_file" InstallExecuteSequence | awk -F'\t' 'NR > 3 { print $3, $1 }' | sort -n |
     awk '$2 ~ /^(InstallValidate|RemoveExistingProducts|InstallInitialize)$/ { printf "%s ", $2 }')" \
  "InstallValidate RemoveExistingProducts InstallInitialize "

remove_installed_panelview  # what an earlier run that was cut short may have left
check "nothing of panelview installed before" "$(installed_entries)" ""
install_package "$msi_file"
check "the installer succeeds silently" "$install_status" "0"
check "the installed files" "$(ls "$install_folder_unix" | tr '\n' ' ')" "$shipped_files "
for file in $shipped_files; do
  check "$file installed as the zip holds it" \
    "$(cmp -s "$scratch/zip/$file" "$install_folder_unix/$file" && echo same)" "same"
done
check_entry "$version"
# The home page, where the build was given one, is the same in both; by default neither has one.
check "the entry's home page is README.txt's" "$(entry_value URLInfoAbout)" \
  "$(sed -n 's/^Home page: \(.*\)\r$/\1/p' "$scratch/zip/README.txt")"

facts=$(windows install_probe shortcut panelview)
check "the Start-menu shortcut opens panelview" "$(fact target "$facts")" "$install_folder\\panelview.exe"
check "the shortcut starts it in its folder" "$(fact working_folder "$facts")" "$install_folder\\"
check "the shortcut passes nothing" "$(fact arguments "$facts")" ""

# Started as the shortcut starts it, the panel shows the picture that came with it.
# (Not start_program_in: its output files would land in Program Files beside the folder.)
(cd "$(winepath -u "$(fact working_folder "$facts")" 2>/dev/null)" && exec wine "$(fact target "$facts")") \
  >"$scratch/console.txt" 2>/dev/null &
panel_pid=$!
window=$(wait_for_window "$panel_caption")
check "the panel window opens" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
if [[ -n "$window" ]]; then
  check "no error box" "$(probe box "$box_caption" | head -n1)" "no window titled panelview"
  set_origin "$(probe form "$caption")"
  wait_for_pixel 499 114 "$grey"
  check "button 4 marked grey on the bundled picture" "$(pixel 499 114)" "$grey"
fi
close_program
check "closing the window ends the program" "$panel_status" "0"
check "nothing on the console" "$(cat "$scratch/console.txt")" ""

# Opened from the Start menu as the shell opens a shortcut, the program gets a console window
# of its own, which shows first; the panel window then comes in front of it.
# (start.exe returns at once: a shortcut gives it no process to wait for.)
wine start "$(fact path "$facts")" >/dev/null 2>&1
window=$(wait_for_x_window "$caption")
check "opened from the Start menu, the panel window opens" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
if [[ -n "$window" ]]; then
  set_origin "$(probe form "$caption")"
  wait_for_pixel 499 114 "$grey"
  check "beside its console window" \
    "$(xdotool search --onlyvisible --name 'panelview\.exe$' >/dev/null && echo yes || echo no)" "yes"
  check "the panel window is in front" "$(probe foreground "$caption")" "foreground=$caption"
fi
probe close "$caption" >/dev/null
check "closing it ends the program and its console" "$(timeout 30 wineserver -w && echo ended || echo running)" "ended"

remove_package "$msi_file"
check "the removal succeeds silently" "$remove_status" "0"
check_nothing_left
finish_checks
