#!/usr/bin/env bash
# Fails when the compiler warned about any object file of the build folders given, as
# scripts/record_warnings.sh recorded it, and shows those warnings: `make test` runs it after
# building each folder, so that warnings are errors there but not in a build of one's own.
#   check_warnings.sh BUILD_DIR...
set -euo pipefail
mapfile -t records < <(find "$@" -name '*.o.warnings' -o -name '*.obj.warnings' | sort)
[[ ${#records[@]} -eq 0 ]] && exit 0
for record in "${records[@]}"; do
  echo "== ${record%.warnings}"
  cat "$record"
done
echo "The compiler warned about ${#records[@]} object file(s) above; make test treats warnings as errors."
exit 1
