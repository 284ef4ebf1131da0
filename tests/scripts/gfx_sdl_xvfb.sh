#!/usr/bin/env bash
# The SDL graphics devices on a real window: Xvfb on a free display, the windowed tests of
# test_gfx_sdl (which skip themselves without a display).
# Usage: bash tests/scripts/gfx_sdl_xvfb.sh BUILD_DIR   (from the source root)
set -euo pipefail

build=${1:?usage: gfx_sdl_xvfb.sh BUILD_DIR}
program="$build/test_gfx_sdl"
[ -x "$program" ] || { echo "no $program: build the tests first" >&2; exit 2; }

source "$(dirname "$0")/lib_xvfb.sh"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
trap stop_xvfb EXIT

start_xvfb 1280x1024x24
"$program" --gtest_brief=1 --gtest_filter='WindowedDeviceTest.*:-*Accelerated*'
# The OpenGL driver behind an accelerated renderer keeps allocations past its unloading,
# which a leak-checking build would report as ours: leaks are not checked for that one.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$program" --gtest_brief=1 --gtest_filter='WindowedDeviceTest.*Accelerated*'
# Skipped tests would pass silently: the software device must really have run.
"$program" --gtest_filter='WindowedDeviceTest.SoftwareDeviceShowsItsBackBufferStretched' |
  grep -q '^\[       OK \]' || fail "the windowed software device did not run"
