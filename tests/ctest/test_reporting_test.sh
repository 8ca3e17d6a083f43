#!/usr/bin/env bash
# What CTest calls the tests that panel_add_gtest declares, and what `make test` prints of
# those that were skipped, in a small project laid out as this one (tests/ctest/fixture/): a
# parameterised case keeps one name, without the print of its value, which `ctest -R` takes
# as it is; and after a folder's tests, each skipped test is named with the line it printed.
#   test_reporting_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../checks.sh"
need_tools cmake ctest make
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
project="$scratch/project"
mkdir -p "$project"
cp "$source_dir/tests/ctest/fixture/"* "$project/"
ln -s "$source_dir/cmake" "$project/cmake"
ln -s "$source_dir/scripts" "$project/scripts"
(cmake -S "$project" -B "$project/build" && cmake --build "$project/build" -j 2) >"$scratch/build.log" 2>&1 ||
  { cat "$scratch/build.log"; exit 1; }

listed() { ctest --test-dir "$project/build" -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p' | sort; }
check "the tests' names" "$(listed)" "$(printf '%s\n' passes says_nothing says_why fixture_cases.Skipping.SaysWhy \
  fixture_cases.Table/Rows.HoldAValue/first_row fixture_cases.Table/Rows.HoldAValue/second_row | sort)"
check "a parameterised case's name, given to -R, selects it" \
  "$(listed -R '^fixture_cases\.Table/Rows\.HoldAValue/second_row$')" "fixture_cases.Table/Rows.HoldAValue/second_row"

# The folder's tests as `make test` runs them, in a make of its own.
status=0
output=$(cd "$project" && unset MAKEFLAGS MFLAGS MAKELEVEL && make -s -f "$source_dir/Makefile" check-build JOBS=2 2>&1) ||
  status=$?
check "the folder's tests pass" "$status" "0"
check "the skipped tests are counted after them" "$(grep -x 'build: [0-9]* tests* skipped:' <<<"$output")" \
  "build: 3 tests skipped:"
check "each is named with the line it printed" "$(sed -n '/^build: .* skipped:$/,$p' <<<"$output" | sed 1d | sort)" \
  "$(printf '%s\n' "  fixture_cases.Skipping.SaysWhy: the fixture has no display" \
     "  says_why: Xvfb is not installed: the test is skipped." \
     "  says_nothing: (it printed nothing; CTest: SKIP_RETURN_CODE=77)" | sort)"
finish_checks
