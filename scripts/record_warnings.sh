#!/usr/bin/env bash
# The compiler launcher of the project's own code (cmake/ProjectOptions.cmake): runs the
# compiler as it is and shows everything it prints, and keeps the warnings of each object file
# beside it, in OBJECT.warnings, removing that file once the object compiles without one.
# scripts/check_warnings.sh fails on any such file, so warnings fail the runs of `make test`
# while a build of one's own only shows them, and both use the same configuration.
#   record_warnings.sh COMPILER ARGUMENT...
set -uo pipefail
object=""
previous=""
for argument in "$@"; do
  [[ $previous == -o ]] && object=$argument
  previous=$argument
done
[[ -n $object ]] || exec "$@"

messages=$(mktemp)
"$@" 2>"$messages"
status=$?
cat "$messages" >&2
if [[ $status -eq 0 ]] && grep -q 'warning:' "$messages"; then
  mv "$messages" "$object.warnings"
else
  rm -f "$messages" "$object.warnings"
fi
exit "$status"
