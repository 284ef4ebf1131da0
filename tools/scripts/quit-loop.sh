#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real game again and again under Xvfb and ends it each way a player can: EXIT in
# the screen-mode dialog, START then Escape, START then F (full screen) then Escape, and
# --scale 9 (replaced by the largest scale that fits) then START and Escape, half of the runs
# with a window manager (openbox, where it is installed) and half without. Every run must end
# with exit status 0 and no error of the X server on standard error. Prints a line per
# failed run, a table of the runs and the time the loop took; exit status 1 when any run
# failed.
#
#   tools/scripts/quit-loop.sh [BUILD_DIR] [STARTS] [LANES]    (from anywhere; defaults:
#                                                               build, 504, 4)
# LANES runs go on at the same time, each on an X server of its own. Needs Xvfb and xdotool
# (the TEST_PACKAGES of tools/scripts/install-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
game="$build/nakrulen"
[ -x "$game" ] || { echo "quit-loop.sh: no $game; build the game first" >&2; exit 2; }
starts=${2:-504}
lanes=${3:-4}
for number in "$starts" "$lanes"; do
  case "$number" in '' | *[!0-9]* | 0) echo "quit-loop.sh: STARTS and LANES must be whole numbers above 0" >&2; exit 2 ;; esac
done

source tests/scripts/lib_xvfb.sh
make_work

ways=(exit start-escape start-f-escape scale9-escape)
managers=(none)
if command -v openbox >/dev/null; then managers+=(openbox); fi

# Whether window $1 covers the whole screen of the X server.
# shellcheck disable=SC2317  # called through wait_until
covers_screen() {
  local screen
  screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {sub("x", " ", $2); print $2}')
  [ "$(window_size "$1")" = "$screen" ]
}

# One run of the game ended the way $1; appends "WAY STATUS SECONDS" (STATUS "x" for an
# X error, "stuck" for a game that would not end) to the lane's log, and keeps the run's
# standard error when it failed.
one_run() {
  local way=$1 err="$lane_files.err" options=() dialog main status began=$SECONDS
  [ "$way" = scale9-escape ] && options=(--scale 9)
  SDL_AUDIODRIVER=dummy "$game" "${options[@]}" 2>"$err" </dev/null &
  GAME_PID=$!
  if dialog=$(wait_window "$dialog_title"); then
    if [ "$way" = exit ]; then
      press_keys "$dialog" Tab Return  # START has the focus; Tab moves it to EXIT
    else
      press_keys "$dialog" Return
      if main=$(wait_window "$main_title"); then
        # Until the game draws frame after frame: it is playing, not still starting.
        if wait_until "$patience" shows "$main" frame "$lane_files-first.png"; then
          wait_until "$patience" shows_new_frame "$main" "$lane_files-first.png" \
            "$lane_files-next.png" || true
        fi
        if [ "$way" = start-f-escape ]; then
          press_keys "$main" f
          wait_until "$patience" covers_screen "$main" || true
        fi
        press_keys "$main" Escape
      fi
    fi
  fi
  status=stuck
  if wait_game_end 30; then
    status=$EXIT_STATUS
    if grep -q 'X Error' "$err"; then status=x; fi
  else
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
  fi
  echo "$way $status $((SECONDS - began))" >>"$lane_files.txt"
  if [ "$status" != 0 ]; then
    { echo "-- $manager, $way: $status"; cat "$err"; } >>"$lane_files.failures"
  fi
}

# Whether a window manager has put its check window on the root window.
# shellcheck disable=SC2317  # called through wait_until
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Lane $1: its own X server (and window manager $2 unless "none"), $3 runs.
run_lane() {
  local lane=$1 manager=$2 count=$3 wm_pid="" i
  lane_files="$work/lane-$lane"
  : >"$lane_files.txt"
  trap '[ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null; [ -z "$GAME_PID" ] || kill "$GAME_PID" 2>/dev/null; stop_xvfb' EXIT
  start_xvfb 1280x1024x24
  if [ "$manager" != none ]; then
    "$manager" </dev/null >/dev/null 2>&1 &
    wm_pid=$!
    wait_until "$patience" wm_ready || fail "lane $lane: $manager did not start"
  fi
  for ((i = 0; i < count; i++)); do
    # The lanes share out the ways so that each gets as many runs.
    one_run "${ways[(i + lane) % ${#ways[@]}]}"
  done
}

began=$SECONDS
lane_pids=()
for ((lane = 0; lane < lanes; lane++)); do
  count=$((starts / lanes + (lane < starts % lanes ? 1 : 0)))
  manager=${managers[lane % ${#managers[@]}]}
  run_lane "$lane" "$manager" "$count" >"$work/lane-$lane.out" 2>&1 &
  lane_pids+=($!)
  helper_pids+=($!)
done
failed=0
for pid in "${lane_pids[@]}"; do wait "$pid" || failed=1; done
helper_pids=()
seconds=$((SECONDS - began))

echo "-- window manager | way | runs | exit 0 | X errors | other ends"
for ((lane = 0; lane < lanes; lane++)); do
  manager=${managers[lane % ${#managers[@]}]}
  sed "s/^/$manager /" "$work/lane-$lane.txt"
done | awk '{ key = $1 " | " $2; runs[key]++; if ($3 == "0") ok[key]++; else if ($3 == "x") x[key]++; else other[key]++ }
  END { for (key in runs) printf "%s | %d | %d | %d | %d\n", key, runs[key], ok[key], x[key], other[key] }' | sort
total=$(cat "$work"/lane-*.txt | wc -l)
good=$(cat "$work"/lane-*.txt | awk '$2 == "0"' | wc -l)
echo "-- $total runs in $seconds s on $lanes lanes: $good ended with status 0"
if cat "$work"/lane-*.failures 2>/dev/null; then failed=1; fi
for ((lane = 0; lane < lanes; lane++)); do
  if [ -s "$work/lane-$lane.out" ]; then
    echo "-- lane $lane said:"
    cat "$work/lane-$lane.out"
  fi
done
[ "$total" -eq "$starts" ] || { echo "quit-loop.sh: $total runs of $starts" >&2; failed=1; }
exit "$failed"
