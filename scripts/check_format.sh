#!/usr/bin/env bash
# Checks that the C++ sources are formatted as .clang-format says, with the clang-format of
# Debian 12 (version 14, which scripts/deps.sh installs): it names every place that differs
# and fails. Another version formats some constructs differently, so there a difference is
# reported as a skip (exit 77) with a line that says so. With --fix it formats the same files
# in place instead.
#   check_format.sh [--fix] [SOURCE_DIR]
set -euo pipefail
fix=false
if [[ ${1:-} == --fix ]]; then
  fix=true
  shift
fi
cd "${1:-$(dirname "$0")/..}"
expected_version=14

# Left as they are written, and why:
excluded=(
  # The icon's pixel table: one string per row of the drawing, laid out as the picture is.
  panelview/resources/panelview_icon.h
)

command -v clang-format >/dev/null || { echo "clang-format is not installed: the format check is skipped."; exit 77; }
version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')

if [[ -e .git ]] && command -v git >/dev/null; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sed 's|^\./||' | sort)
fi
checked=()
for file in "${files[@]}"; do
  [[ " ${excluded[*]} " == *" $file "* ]] || checked+=("$file")
done

if $fix; then
  clang-format -i "${checked[@]}"
  exit 0
fi
if report=$(clang-format --dry-run "${checked[@]}" 2>&1) && [[ -z $report ]]; then
  echo "ok   ${#checked[@]} files are formatted as .clang-format says (clang-format $version)"
  exit 0
fi
places=$(grep -c 'warning:' <<<"$report" || true)
if [[ $version != "$expected_version" ]]; then
  echo "clang-format $version formats $places places differently from version $expected_version, which the tree is" \
    "formatted with: the format check is skipped."
  exit 77
fi
echo "$report"
echo "$places places differ from .clang-format; format them with: bash scripts/check_format.sh --fix"
exit 1
