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
