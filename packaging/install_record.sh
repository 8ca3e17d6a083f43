# Sourced by make_install.sh and make_uninstall.sh: the record of what `make install` wrote, and
# what both scripts check on disk against it. The record, BUILD_DIR/make_install_record.txt,
# holds one entry a line, each path as it is on disk (DESTDIR included, and the links on the
# way to it resolved as they were when it was written), always last on its line:
#   # a comment line
#   destdir <DESTDIR as given, maybe empty>
#   prefix <PREFIX as given>
#   file <size in bytes> <SHA-256 of the content> <path>
#   link <length of the target in bytes> <target> <path>
#   folder <a folder that the install made>
# A path may stand in more than one entry: while an install runs, and after one that failed,
# the record names both what the earlier install wrote and what this one writes. The record
# of an earlier make install names its files as `file <path>` alone.
# The scripts run in the C locale, so that lengths and offsets are counted in bytes.
export LC_ALL=C

# lock_install_record WHO BUILD_DIR: lets one make install or make uninstall of a build run at
# a time. The lock is held on BUILD_DIR/make_install.lock (a file, so that it also works where
# a lock needs a file open for writing, as on NFS) until the script ends; another one that
# holds it stops this one with a line.
lock_install_record() {
  exec {install_lock}>>"$2/make_install.lock" || exit 1
  if ! flock -n "$install_lock"; then
    echo "$1: another make install or make uninstall of $2 is running; try again once it has ended" >&2
    exit 1
  fi
}

# physical_folder FOLDER: sets `physical` to FOLDER with every link on the way to it and in it
# resolved, and `.` and `..` taken as the system takes them; the folders that do not exist
# yet are taken as they are written.
declare -A physical_folders=()
physical_folder() {
  if [[ -z "${physical_folders[$1]:-}" ]]; then
    physical_folders[$1]=$(realpath -m -- "$1")
  fi
  physical=${physical_folders[$1]}
}

# physical_path PATH: the same for the folder of PATH, whose last part, maybe a link itself, is
# kept as it is.
physical_path() {
  local folder=${1%/*}
  physical_folder "${folder:-/}"
  physical="${physical%/}/${1##*/}"
}

# link_on_the_way PATH: sets `link` to the first folder on the way to PATH that is a link, or
# to nothing. The record's paths had none when they were written.
link_on_the_way() {
  local folder=${1%/*}
  link=""
  while [[ -n "$folder" ]]; do
    if [[ -L "$folder" ]]; then
      link=$folder
    fi
    folder=${folder%/*}
  done
}

# entry_on_disk PATH [AS]: sets `entry` to the record's entry for what is at PATH now (a file
# or a link), naming it AS (PATH unless given); to nothing when PATH is neither.
entry_on_disk() {
  local path=$1 as=${2:-$1} target sum
  entry=""
  if [[ -L "$path" ]]; then
    target=$(readlink -- "$path")
    entry="link ${#target} $target $as"
  elif [[ -f "$path" ]]; then
    sum=$(sha256sum <"$path")
    entry="file $(stat -c %s -- "$path") ${sum%% *} $as"
  fi
}

# entry_path ENTRY: sets `path` to the path that a file or link entry names.
entry_path() {
  local rest length
  case "$1" in
    "file /"*) path=${1#file } ;;
    "file "*)
      rest=${1#file * * }
      path=$rest
      ;;
    "link "*)
      rest=${1#link }
      length=${rest%% *}
      rest=${rest#* }
      path=${rest:length+1}
      ;;
  esac
}

# read_install_record FILE: reads a record into record_destdir, record_prefix, record_entries
# (its file and link lines, as they stand) and record_folders; record_legacy counts the
# entries of an earlier make install, which name a path alone.
read_install_record() {
  local line
  record_destdir="" record_prefix="" record_entries=() record_folders=() record_legacy=0
  while IFS= read -r line || [[ -n "$line" ]]; do
    case "$line" in
      "destdir "*) record_destdir=${line#destdir } ;;
      "prefix "*) record_prefix=${line#prefix } ;;
      "file /"*)
        record_entries+=("$line")
        record_legacy=$((record_legacy + 1))
        ;;
      "file "* | "link "*) record_entries+=("$line") ;;
      "folder "*) record_folders+=("${line#folder }") ;;
    esac
  done <"$1"
}
