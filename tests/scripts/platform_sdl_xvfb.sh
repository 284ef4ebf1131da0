#!/usr/bin/env bash
# The SDL platform's window, message and dialog tests on a real X server: Xvfb on a free
# display, without a window manager and, where openbox is installed, once more with one.
# Usage: bash tests/scripts/platform_sdl_xvfb.sh BUILD_DIR   (from the source root)
set -euo pipefail

build=${1:?usage: platform_sdl_xvfb.sh BUILD_DIR}
program="$build/test_platform_sdl"
[ -x "$program" ] || { echo "no $program: build the tests first" >&2; exit 2; }

source "$(dirname "$0")/lib_xvfb.sh"
# A sanitized build: the font and display libraries keep their caches to the end.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}

WM_PID=
cleanup() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
  stop_xvfb
}
trap cleanup EXIT

start_xvfb 1280x1024x24
echo "== without a window manager (DISPLAY=$DISPLAY)"
"$program" --gtest_brief=1

if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  sleep 1
  echo "== with a window manager (openbox)"
  "$program" --gtest_brief=1 --gtest_filter='WindowTest.*:DialogTest.*'
else
  echo "== no openbox installed: the run with a window manager is left out"
fi
