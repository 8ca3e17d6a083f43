# Sourced by the shell tests: the tools they need, one line per check, and the verdict.

failures=0

# need_tools TOOL ...: stops at once, naming the first tool that is not installed and the
# script that installs it (tools_from: the Windows tests set scripts/windows_deps.sh).
tools_from=scripts/deps.sh
need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "missing $tool ($tools_from installs it)"; exit 1; }
  done
}

# copy_sources SOURCE_DIR BUILD_DIR DESTINATION: every source file of SOURCE_DIR into the
# folder DESTINATION: all but the history and the build folders, BUILD_DIR among them.
copy_sources() {
  local entry name
  mkdir -p "$3"
  for entry in "$1"/* "$1"/.[!.]*; do
    [[ -e "$entry" ]] || continue
    name=$(basename "$entry")
    [[ $name == .git || $name == build* || "$entry" -ef "$2" ]] && continue
    cp -a "$entry" "$3/"
  done
}

# check WHAT ACTUAL EXPECTED: prints one line, and counts a failure when the two differ.
check() {
  if [[ "$2" == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

# finish_checks: the verdict of the whole script, as its exit status.
finish_checks() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
