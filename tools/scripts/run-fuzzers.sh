#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every libFuzzer target of a fuzz build for a while, each from its seed corpus.
#
#   bash tools/scripts/run-fuzzers.sh BUILD_FUZZ_DIR SECONDS
#
# BUILD_FUZZ_DIR is a build configured with -DNAKRULEN_FUZZ=ON (clang) and built; this
# script builds nothing. Each fuzz_NAME there runs for SECONDS seconds on a copy of
# tests/fuzz/corpus/NAME/ (the repository is never written), with tests/fuzz/NAME.dict as
# its dictionary when there is one. Any crash, leak, sanitizer report or timeout fails the
# run; the inputs that caused it are kept in BUILD_FUZZ_DIR/fuzz-artifacts/. Prints, per
# target, the executions run and the size of the corpus at the end.
set -uo pipefail

usage() {
  echo "usage: run-fuzzers.sh BUILD_FUZZ_DIR SECONDS" >&2
  exit 2
}
[[ $# -eq 2 ]] || usage
build_dir=$1
seconds=$2
if [[ ! -d $build_dir ]]; then
  echo "run-fuzzers.sh: no such build directory: $build_dir" >&2
  exit 2
fi
if [[ ! $seconds =~ ^[1-9][0-9]{0,5}$ ]]; then
  echo "run-fuzzers.sh: SECONDS must be a whole number from 1, not '$seconds'" >&2
  exit 2
fi

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$build_dir" && pwd)
targets=()
for binary in "$build_dir"/fuzz_*; do
  [[ -f $binary && -x $binary ]] && targets+=("$binary")
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "run-fuzzers.sh: no fuzz_* targets in $build_dir (configure with -DNAKRULEN_FUZZ=ON" \
       "-DCMAKE_CXX_COMPILER=clang++ and build first)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/nakrulen-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
artifacts=$build_dir/fuzz-artifacts
mkdir -p "$artifacts"

failed=0
for binary in "${targets[@]}"; do
  target=$(basename "$binary")
  name=${target#fuzz_}
  corpus=$work/corpus-$name
  mkdir -p "$corpus"
  if [[ -d $source_dir/tests/fuzz/corpus/$name ]]; then
    cp -R "$source_dir/tests/fuzz/corpus/$name/." "$corpus/"
  fi
  seeds=$(find "$corpus" -type f | wc -l)
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="$artifacts/$name-")
  if [[ -f $source_dir/tests/fuzz/$name.dict ]]; then
    options+=(-dict="$source_dir/tests/fuzz/$name.dict")
  fi
  log=$work/$name.log
  "$binary" "${options[@]}" "$corpus" >"$log" 2>&1
  status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  units=$(find "$corpus" -type f | wc -l)
  if [[ $status -ne 0 ]] ||
     grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:|==[0-9]+== ?ERROR' "$log"; then
    echo "$target: FAILED (exit status $status) after ${executions:-?} executions; its report:"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|artifact' "$log" | head -n 20
    echo "--- last lines of the log ---"
    tail -n 40 "$log"
    failed=1
  else
    echo "$target: ${executions:-?} executions in ${seconds} s, corpus $units inputs (from $seeds seeds)"
  fi
done

if [[ $failed -ne 0 ]]; then
  echo "run-fuzzers.sh: a fuzz target failed; reproduce with: BINARY ARTIFACT (in $artifacts)" >&2
  exit 1
fi
