#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS seconds, one after the other.
# Each target fuzz_NAME keeps its growing corpus in BUILD/corpus/NAME and starts from the
# seeds in fuzz/NAME/seeds (when there are any); crashes land in BUILD/artifacts/.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/artifacts"
for target in "$build"/fuzz/fuzz_*; do
  [[ -x "$target" ]] || continue
  name=${target##*/fuzz_}
  mkdir -p "$build/corpus/$name"
  seeds=()
  [[ -d "$root/fuzz/$name/seeds" ]] && seeds=("$root/fuzz/$name/seeds")
  echo "== fuzz_$name for $seconds s"
  "$target" -max_total_time="$seconds" -artifact_prefix="$build/artifacts/" \
    "$build/corpus/$name" "${seeds[@]}"
done
