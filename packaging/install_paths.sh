# Sourced by make_install.sh and make_uninstall.sh: the record of the last `make install`, and
# the checks that PREFIX and DESTDIR pass before anything is written. Both come from make
# through the environment (PANEL_INSTALL_PREFIX, PANEL_INSTALL_DESTDIR), never through a
# shell's command line, so no character of a path is run or read as the shell's.

# record_file BUILD_DIR: where the record lives.
#   # a comment line
#   destdir <DESTDIR as given, maybe empty>
#   prefix <PREFIX>
#   file <a file the install wrote, DESTDIR included>
#   folder <a folder the install made, DESTDIR included>
# One path a line, exactly as it is: every character but a newline, which no path may hold.
record_file() { echo "$1/make_install_record.txt"; }

# check_install_path WHAT VALUE [may_be_empty]: stops with a line that says why when VALUE
# cannot be installed to: a newline (the record holds one path a line), a backslash (CMake's
# install reads it as a folder separator) or a relative path.
check_install_path() {
  local what=$1 value=$2
  [[ -z "$value" && -n "${3:-}" ]] && return 0
  local why=""
  case "$value" in
    *$'\n'*) why="it holds a newline" ;;
    *\\*) why="it holds a backslash, which CMake's install takes for a folder separator" ;;
    /*) ;;
    *) why="it is not an absolute path" ;;
  esac
  [[ -z "$why" ]] && return 0
  echo "make $action: $what cannot be used: $why; nothing was written" >&2
  exit 1
}
