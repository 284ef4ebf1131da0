#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same game on another processor: nakrulen-replay cross-built for 64-bit ARM (without
# SDL, so without --shot: tools/cross/aarch64-linux-gnu.cmake), its compiles checked for
# -ffp-contract=off (gcc fuses a * b + c for arm64 unless told not to), then run under
# qemu-user on the suite's games and docs/demo.txt, every trace compared byte for byte with
# this machine's (tools/scripts/compare-replays.sh).
#
#   tools/scripts/cross-arm64.sh [BUILD_DIR]     (from the source root; default build)
#
# BUILD_DIR is a desktop build with nakrulen-replay and nakrulen-soak. The arm64 build goes
# into build-arm64/ (NAKRULEN_CROSS_BUILD names another folder). Installs what is missing of
# CROSS_PACKAGES (tools/scripts/install-packages.sh). Exit status 0 when every trace is the
# same, 1 when one differs, 2 when something is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/install-packages.sh

build=${1:-build}
cross=${NAKRULEN_CROSS_BUILD:-build-arm64}
jobs=${NAKRULEN_CROSS_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
for tool in nakrulen-replay nakrulen-soak; do
  [ -x "$build/$tool" ] || { echo "cross-arm64.sh: no $build/$tool; build it first" >&2; exit 2; }
done
install_missing_packages "${CROSS_PACKAGES[@]}"

echo "-- nakrulen-replay for arm64 into $cross/"
cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE=tools/cross/aarch64-linux-gnu.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNAKRULEN_SDL=OFF -DNAKRULEN_TESTS=OFF \
      -DNAKRULEN_BENCH=OFF -DNAKRULEN_WERROR=ON >/dev/null
cmake --build "$cross" -j"$jobs" --target nakrulen-replay
python3 tools/scripts/check_float_flags.py "$cross"

echo "-- its traces under qemu-aarch64 against $build/nakrulen-replay's"
emulated="qemu-aarch64 -L /usr/aarch64-linux-gnu $cross/nakrulen-replay"
tools/scripts/compare-replays.sh "$build" "$emulated"
