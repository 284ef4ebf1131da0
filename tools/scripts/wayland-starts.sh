#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real game N times (default 100) on Wayland, under Weston nested in an Xvfb of its
# own, through each way out: EXIT in the dialog; START then Escape; START, F (full screen),
# Escape; and with the software device and an empty sprite sheet, START, the message box that says
# so, OK, Escape. Prints each way's count of runs and of exit statuses other than 0 (a crash
# is one), and fails when there is any.
#
#   tools/scripts/wayland-starts.sh BUILD_DIR [N]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-100}
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh
source tests/scripts/lib_weston.sh

make_work
export SDL_AUDIODRIVER=dummy  # no sound server needed
start_xvfb "$(weston_screen 1280x1024)"
start_weston 1280x1024 "$work/weston" || fail "Weston did not start"
helper_pids+=("$WESTON_PID")
# A data folder whose sprite sheet is empty: the game says so in a message box and plays on.
# (Without any sheet the folder would be passed over for the build's own.)
mkdir -p "$work/no-sheet"
cp -r res "$work/no-sheet/res"
: >"$work/no-sheet/res/image.bmp"

# shellcheck disable=SC2317  # called through wait_until
is_full_screen() { [ "$(window_size main)" = "1280 1024" ]; }
# Whether the game's Wayland log shows a third window (after the dialog and the main window:
# the message box) holding the keyboard. Its place is the compositor's, so it may lie within
# the main window's box, and a screenshot cannot tell.
# shellcheck disable=SC2317  # called through wait_until
box_has_focus() {
  [ "$(grep -c 'get_toplevel(' "$game_log")" -ge 3 ] && weston_has_focus dialog
}

# One run through way $1; its exit status in EXIT_STATUS.
run_once() {
  local folder=. renderer=
  if [ "$1" = message-box ]; then folder=$work/no-sheet renderer=software; fi
  game_log=$work/run.log  # lib_weston.sh's focus reads it
  (cd "$folder" && NAKRULEN_RENDERER=$renderer exec "$build/nakrulen") >"$game_log" 2>&1 &
  GAME_PID=$!
  wait_window "$dialog_title" >/dev/null || fail "$1: no dialog"
  if [ "$1" = exit ]; then
    press_keys dialog Tab space
  else
    press_keys dialog Return
    if [ "$1" = message-box ]; then
      wait_until "$patience" box_has_focus || fail "$1: no message box"
      press_keys dialog Return
    fi
    wait_window "$main_title" >/dev/null || fail "$1: no main window"
    if [ "$1" = full-screen ]; then
      press_keys main f
      wait_until 10 is_full_screen || fail "$1: not full screen"
    fi
    press_keys main Escape
  fi
  wait_game_end 20 || fail "$1: the game did not end"
}

status=0
for way in ${NAKRULEN_WAYS:-exit escape full-screen message-box}; do
  failed=0
  for _ in $(seq 1 "$runs"); do
    run_once "$way"
    if [ "$EXIT_STATUS" != 0 ]; then
      failed=$((failed + 1))
      echo "$way: exit status $EXIT_STATUS" >&2
      grep -v "^\[" "$work/run.log" >&2 || true  # without its Wayland log
    fi
  done
  echo "$way: $runs runs, $failed with an exit status other than 0"
  [ "$failed" = 0 ] || status=1
done
exit "$status"
