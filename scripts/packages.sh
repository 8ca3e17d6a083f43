# Sourced by the scripts that install Debian packages (deps.sh, windows_deps.sh) and by the
# tests that need one package that is not a command.

# missing_packages PACKAGE ...: the PACKAGEs that are not installed, one a line, in the order
# given; nothing when all are.
missing_packages() {
  local package status
  for package; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || echo "$package"
  done
}

# install_missing WHO: installs what is missing of the packages in the caller's arrays
# `required` and `wine`, and says so as WHO. Wine's packages may fail to install (the Windows
# tests are then skipped), and its 32-bit half comes from the i386 architecture, which is added
# first where it is missing. As root, or through sudo without a password, it installs them;
# otherwise it prints every command that installs them, to be run as root, and fails, or
# succeeds after saying so when only Wine is missing.
install_missing() {
  local who=$1 package
  local -a required_once=() wine_only=() missing_required missing_wine missing commands=() as_root apt_get
  local -A named=()
  # Each package is asked for once, however many lists name it; one that both arrays name is
  # required.
  for package in "${required[@]}"; do
    [[ -n ${named[$package]:-} ]] || required_once+=("$package")
    named[$package]=1
  done
  for package in "${wine[@]}"; do
    [[ -n ${named[$package]:-} ]] || wine_only+=("$package")
    named[$package]=1
  done
  mapfile -t missing_required < <(missing_packages "${required_once[@]}")
  mapfile -t missing_wine < <(missing_packages "${wine_only[@]}")
  missing=("${missing_required[@]}" "${missing_wine[@]}")
  ((${#missing[@]} > 0)) || return 0

  local add_i386=no
  if ((${#missing_wine[@]} > 0)) && ! dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386; then
    add_i386=yes
  fi
  if [[ $(id -u) -eq 0 ]]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
  else
    [[ $add_i386 == yes ]] && commands+=("dpkg --add-architecture i386")
    commands+=("apt-get update" "apt-get install -y --no-install-recommends ${missing[*]}")
    if ((${#missing_required[@]} == 0)); then
      echo "$who: Wine is not installed and cannot be here (not root, no sudo); the Windows tests will be skipped."
      echo "$who: to install it, run as root:"
      printf '  %s\n' "${commands[@]}"
      return 0
    fi
    {
      echo "$who: missing packages: ${missing[*]}"
      echo "$who: there is no root here and no sudo without a password; run as root:"
      printf '  %s\n' "${commands[@]}"
    } >&2
    return 1
  fi

  export DEBIAN_FRONTEND=noninteractive
  apt_get=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900)
  [[ $add_i386 == yes ]] && "${as_root[@]}" dpkg --add-architecture i386
  echo "$who: installing missing packages: ${missing[*]}"
  "${apt_get[@]}" update -q || echo "$who: apt-get update failed; installing from the lists there are."
  if ((${#missing_required[@]} > 0)); then
    "${apt_get[@]}" install -y -q --no-install-recommends "${missing_required[@]}"
  fi
  if ((${#missing_wine[@]} > 0)); then
    if ! "${apt_get[@]}" install -y -q --no-install-recommends "${missing_wine[@]}"; then
      echo "$who: Wine could not be installed; the Windows tests will be skipped."
    fi
  fi
}
