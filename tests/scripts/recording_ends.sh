#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A recording survives any ending, under Xvfb with real key events: the real game records a
# game and is ended mid-play by SIGKILL (nothing of its own runs) and by SIGHUP (its terminal
# closed: it ends as Escape ends it, with status 0), also while it waits in the background
# with --low-cpu. Each recording then plays back, by --play-demo in the real game and by
# nakrulen-replay --input, to its last line, and both run exactly as many steps as that line
# says.
set -euo pipefail
build=$(cd "${1:?usage: recording_ends.sh BUILD_DIR}" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

make_work
start_xvfb 1024x768x24
export SDL_AUDIODRIVER=dummy

# Records a game into $2 (with options $4...), steers and fires in it for a while, and sends
# it signal $1; with $3 "background", after another window has taken the focus.
record_and_end() {
  local signal=$1 file=$2 where=$3 _
  shift 3
  "$build/nakrulen" --record "$file" "$@" >"$work/$signal.log" 2>&1 &
  GAME_PID=$!
  start_from_dialog "the game ended by $signal"
  start_play "$main" "$work/$signal-play.png"
  focus "$main"
  xdotool keydown Right
  for _ in 1 2 3 4 5 6 7 8; do
    xdotool keydown z
    sleep 0.05
    xdotool keyup z
    sleep 0.08
  done
  # The signal comes while the keys are held: the game is in the middle of it.
  xdotool keydown Up
  sleep 0.3
  if [ "$where" = background ]; then
    xmessage -name other "another window" &
    helper_pids+=($!)
    focus "$(wait_window other)"
    wait_until 10 grep -q '^# paused' "$file" || fail "the game did not pause in the background"
  fi
  kill -s "$signal" "$GAME_PID"
  wait_game_end 5 || fail "SIG$signal did not end the game"
  xdotool keyup Up Right
}

# The step of the recording's last line, after checking that the file is one.
last_step() {
  head -n 1 "$1" | grep -Eq '^# seed: [0-9]+$' || fail "$1 has no seed line: $(head -n 1 "$1")"
  [ -z "$(tail -c 1 "$1")" ] || fail "$1 ends in the middle of a line: $(tail -c 40 "$1")"
  local step
  step=$(grep -v '^#' "$1" | tail -n 1 | cut -d' ' -f1)
  [[ $step =~ ^[0-9]+$ ]] || fail "$1 ends on \"$(tail -n 1 "$1")\""
  echo "$step"
}

# Plays recording $1 back both ways; each must run exactly $2 steps.
plays_to() {
  local file=$1 steps=$2 traced
  "$build/nakrulen-replay" --dir . --input "$file" --trace "$work/trace.jsonl"
  traced=$(($(wc -l <"$work/trace.jsonl") - 1))
  [ "$traced" = "$steps" ] || fail "nakrulen-replay ran $traced steps of $file, not $steps"
  "$build/nakrulen" --play-demo "$file" --frame-stats >"$work/play.log" 2>&1 &
  GAME_PID=$!
  start_from_dialog "the demo $file"
  wait_game_end 60 || fail "the demo $file did not end by itself"
  [ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after the demo ($(cat "$work/play.log"))"
  grep -Eq "frame stats: $steps steps[ ,]" "$work/play.log" ||
    fail "the demo ran another number of steps than $steps: $(cat "$work/play.log")"
}

for case in "KILL playing" "HUP playing" "HUP background --low-cpu"; do
  read -r signal where options <<<"$case"
  echo "-- a game ended by SIG$signal, $where ${options:-}"
  file=$work/$signal-$where.txt
  # shellcheck disable=SC2086  # the options are words
  record_and_end "$signal" "$file" "$where" ${options:-}
  if [ "$signal" = KILL ]; then
    [ "$EXIT_STATUS" = "137" ] || fail "exit status $EXIT_STATUS after SIGKILL"
  else
    [ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after SIGHUP ($(cat "$work/$signal.log"))"
    [ ! -s "$work/$signal.log" ] || fail "the game said: $(cat "$work/$signal.log")"
  fi
  steps=$(last_step "$file")
  changes=$(grep -vc '^#' "$file")
  [ "$changes" -ge 8 ] || fail "only $changes lines of keys in $file: $(cat "$file")"
  echo "recorded $steps steps in $changes lines"
  plays_to "$file" "$steps"
done
echo "recording ends passed"
