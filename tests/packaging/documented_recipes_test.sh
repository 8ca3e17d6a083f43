#!/usr/bin/env bash
# The gdb recipe of README.md and CONTRIBUTING.md works as written: the folder it changes to
# holds the program it debugs and the picture that the program opens from the folder it is
# started in. Checked in this build, whose folder has the same layout as build-debug/.
#   documented_recipes_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
source "$(dirname "$0")/../checks.sh"

for document in README.md CONTRIBUTING.md; do
  recipes=$(grep -oE 'cd build-debug[^ `]* && gdb [^ `]+' "$source_dir/$document" || true)
  check "$document gives the gdb recipe" "$([[ -n $recipes ]] && echo yes)" "yes"
  while IFS= read -r recipe; do
    [[ -n $recipe ]] || continue
    folder=${recipe#cd build-debug}
    folder="$build${folder%% && *}"
    program=${recipe##* gdb }
    check "$document, '$recipe': the program is there" "$([[ -x "$folder/$program" ]] && echo yes)" "yes"
    check "$document, '$recipe': the picture is there" "$([[ -f "$folder/HC-2.bmp" ]] && echo yes)" "yes"
  done <<<"$recipes"
done
finish_checks
