# Sourced by the tests of the Windows installer: installing and removing a package silently
# (msiexec /qn) in the build's Wine prefix, the folder it installs into, what the list of
# installed programs says, and that a removal leaves nothing behind. The test sets
# install_probe_program (install_probe.exe) and sources tests/checks.sh first.

shipped_files="HC-2.bmp LICENSE.txt README.txt panelview.exe switchdump.exe"

# four_numbers VERSION: 1.0 as the four numbers of a program's version, 1.0.0.0.
four_numbers() {
  local numbers
  IFS=. read -r -a numbers <<<"$1"
  while ((${#numbers[@]} < 4)); do numbers+=(0); done
  (IFS=.; echo "${numbers[*]}")
}

# use_prefix_for_installs PREFIX: Wine in that prefix (exits 77 when Wine is missing), in a
# session of its own (see wine_wait_for_own_session). Sets install_folder, the folder the
# package installs into, and install_folder_unix, the same here.
use_prefix_for_installs() {
  source "$here/../../scripts/wine_env.sh"
  wine_use_prefix_or_skip "$1"
  wine_wait_for_own_session
  install_folder="$(windows install_probe program-files)\\panelview"
  install_folder_unix=$(winepath -u "$install_folder" 2>/dev/null)
}

# windows COMMAND...: runs a Windows program of the test (install_probe, msiexec, ...), its
# output without CR.
windows() {
  local program=$1
  shift
  [[ $program == install_probe ]] && program=$install_probe_program
  wine "$program" "$@" 2>/dev/null | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# The lines "{product code}|||panelview" of the list of installed programs.
installed_entries() { windows uninstaller --list | grep '|||panelview$'; }

install_package() {  # install_package MSI [PROPERTY=VALUE...]: sets install_status
  local package=$1
  shift
  windows msiexec /i "$(winepath -w "$package" 2>/dev/null)" /qn "$@"
  install_status=$?
}
remove_package() {  # sets remove_status
  windows msiexec /x "$(winepath -w "$1" 2>/dev/null)" /qn
  remove_status=$?
}
# Removes whatever version of panelview is installed, by its product code.
remove_installed_panelview() {
  local entry
  for entry in $(installed_entries); do windows msiexec /x "${entry%%|*}" /qn; done
}

# entry_value NAME: the value NAME of panelview's entry in the installed programs.
entry_value() {
  local entry
  entry=$(installed_entries | head -n1)
  windows reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${entry%%|*}" /v "$1" |
    awk -v name="$1" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }'
}

# check_entry VERSION: panelview is listed once among the installed programs, with VERSION.
check_entry() {
  check "one entry in the installed programs" "$(installed_entries | grep -c .)" "1"
  check "the entry's version" "$(entry_value DisplayVersion)" "$1"
  check "the entry's publisher" "$(entry_value Publisher)" "the panelview authors"
  check "the entry's folder" "$(entry_value InstallLocation)" "$install_folder\\"
}

check_nothing_left() {
  check "the install folder is gone" "$([[ -e "$install_folder_unix" ]] && echo left || echo gone)" "gone"
  check "the shortcut is gone" "$(windows install_probe shortcut panelview)" "no shortcut panelview in the Start menu"
  check "no entry in the installed programs" "$(installed_entries)" ""
  check "no folder remembered" \
    "$(windows reg query 'HKLM\Software\panelview' >/dev/null && echo left || echo gone)" "gone"
}
