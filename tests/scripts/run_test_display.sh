#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X display that the window, dialog and message-box unit tests run on under CTest.
#
#   run_test_display.sh start STATE_DIR [--screen WxHxDEPTH] [WINDOW_MANAGER | --wayland]
#                                                           the fixture's set-up test
#   run_test_display.sh stop STATE_DIR                     its clean-up test
#   run_test_display.sh exec PROGRAM [ARGUMENTS...]        the launcher of the test programs
#
# start runs Xvfb on a free display number, its screen 1280x1024x24 unless --screen says
# otherwise (and the window manager on it, when one is named, or with --wayland Weston nested
# in it, its output the screen's size), leaves them running and notes them in STATE_DIR; stop
# ends what start began there
# (also what an interrupted run left). exec runs the program; with NAKRULEN_TEST_DISPLAY set
# to a STATE_DIR (a test that needs that display) it runs it on that display, or with no
# display at all when the fixture's server is not running, so that the test fails instead
# of passing as skipped; on a display with Weston, with WAYLAND_DISPLAY and
# SDL_VIDEODRIVER=wayland too (DISPLAY stays: the X tools see Weston's window there), or
# without SDL_VIDEODRIVER's wayland, which then finds nothing, when Weston is not running.
# Without NAKRULEN_TEST_DISPLAY (the discovery of the tests, and the
# tests that need no display) the program runs as it is.
set -euo pipefail

# Whether process $1 is still the program $2 (its id is not yet someone else's).
is_running() {
  [ -n "$1" ] && [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "$2" ] &&
    [ "$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)" != Z ]
}

# Ends the process noted in file $1 if it is still program $2, and waits until it has gone.
end_noted() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 0
  is_running "$pid" "$2" || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    is_running "$pid" "$2" || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

stop_display() {
  local state=$1
  [ -d "$state" ] || return 0
  [ -f "$state/wm.pid" ] && end_noted "$state/wm.pid" "$(cat "$state/wm.name")"
  end_noted "$state/xvfb.pid" Xvfb
  rm -rf "$state"
}

command=${1:?usage: run_test_display.sh start|stop|exec ...}
shift
case $command in
  start)
    state=${1:?usage: run_test_display.sh start STATE_DIR [--screen WxHxDEPTH] [WINDOW_MANAGER]}
    shift
    screen=1280x1024x24
    if [ "${1:-}" = --screen ]; then
      screen=${2:?usage: run_test_display.sh start STATE_DIR [--screen WxHxDEPTH] [WINDOW_MANAGER]}
      shift 2
    fi
    window_manager=${1:-}
    stop_display "$state"
    mkdir -p "$state"
    # shellcheck source=tests/scripts/lib_xvfb.sh
    source "$(dirname "$0")/lib_xvfb.sh"
    output=$(echo "$screen" | cut -d x -f 1-2)
    if [ "$window_manager" = --wayland ]; then
      # shellcheck source=tests/scripts/lib_weston.sh
      source "$(dirname "$0")/lib_weston.sh"
      screen=$(weston_screen "$output")
    fi
    start_xvfb "$screen"
    echo "$XVFB_PID" >"$state/xvfb.pid"
    if [ "$window_manager" = --wayland ]; then
      if ! start_weston "$output" "$state/weston"; then
        stop_display "$state"
        fail "Weston did not start on $DISPLAY"
      fi
      echo "$WESTON_PID" >"$state/wm.pid"
      echo weston >"$state/wm.name"
      printf '%s\n' "$XDG_RUNTIME_DIR" "$WAYLAND_DISPLAY" "$LIBDECOR_PLUGIN_DIR" >"$state/wayland"
    elif [ -n "$window_manager" ]; then
      "$window_manager" </dev/null >"$state/wm.log" 2>&1 &
      echo $! >"$state/wm.pid"
      basename "$window_manager" | cut -c 1-15 >"$state/wm.name"
      # Ready once it has put its check window on the root window.
      wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
      if ! wait_until "$patience" wm_ready; then
        cat "$state/wm.log" >&2
        stop_display "$state"
        fail "$window_manager did not start on $DISPLAY"
      fi
    fi
    echo "$DISPLAY" >"$state/display"
    echo "display $DISPLAY${window_manager:+ with ${window_manager#--}} for the tests"
    ;;
  stop)
    stop_display "${1:?usage: run_test_display.sh stop STATE_DIR}"
    ;;
  exec)
    state=${NAKRULEN_TEST_DISPLAY:-}
    if [ -n "$state" ]; then
      unset DISPLAY WAYLAND_DISPLAY
      if [ -s "$state/display" ] && is_running "$(cat "$state/xvfb.pid" 2>/dev/null)" Xvfb; then
        DISPLAY=$(cat "$state/display")
        export DISPLAY
      fi
      if [ -f "$state/wayland" ]; then
        export SDL_VIDEODRIVER=wayland
        if is_running "$(cat "$state/wm.pid" 2>/dev/null)" weston; then
          { read -r XDG_RUNTIME_DIR; read -r WAYLAND_DISPLAY; read -r LIBDECOR_PLUGIN_DIR; } \
            <"$state/wayland"
          export XDG_RUNTIME_DIR WAYLAND_DISPLAY LIBDECOR_PLUGIN_DIR
        fi
      fi
    fi
    exec "$@"
    ;;
  *)
    echo "usage: run_test_display.sh start|stop|exec ..." >&2
    exit 2
    ;;
esac
