#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long soak of the game: random play from a seeded input script for STEPS steps, with the
# game's invariants checked after every step (see tools/soak/). Builds nakrulen-soak with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-soak/ (or the folder named by
# NAKRULEN_SOAK_BUILD; NAKRULEN_SOAK_SANITIZE=0 builds it without them), then runs it.
#
#   tools/soak.sh STEPS [SEED]          e.g. tools/soak.sh 2000000
#
# Exit status 0 when every step kept every invariant, 1 when one did not (the failing step
# and how to replay it are printed), 2 for bad arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: tools/soak.sh STEPS [SEED]  (STEPS 1..2147483647, SEED 0..4294967295)" >&2
  exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
steps=$1
seed=${2:-1}
if ! [[ $steps =~ ^[1-9][0-9]{0,9}$ ]] || ((steps > 2147483647)); then usage; fi
if ! [[ $seed =~ ^(0|[1-9][0-9]{0,9})$ ]] || ((seed > 4294967295)); then usage; fi

build_dir=${NAKRULEN_SOAK_BUILD:-build-soak}
sanitize=ON
[[ ${NAKRULEN_SOAK_SANITIZE:-1} == 0 ]] && sanitize=OFF
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNAKRULEN_SANITIZE="$sanitize" \
      -DNAKRULEN_TESTS=OFF -DNAKRULEN_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target nakrulen-soak -j"$(nproc)" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
exec "$build_dir/nakrulen-soak" --seed "$seed" --steps "$steps" --dir .
