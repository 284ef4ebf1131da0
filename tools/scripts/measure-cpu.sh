#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's CPU time as a player meets it: the real game under an Xvfb of its own, 10 s at
# the title and 10 s in play, with the polling loop and with --low-cpu, for the software
# device, the device SDL's accelerated renderer gives (under Xvfb a software GL, so the game
# draws with its own rasteriser) and the GL path kept anyway. Each run has an X server of its
# own, whose CPU time over the same seconds is counted beside the game's: what the game
# sends to the window costs the X server too. Prints one table; with several builds, their
# runs side by side, one after the other for each row, under the same load.
#
#   tools/scripts/measure-cpu.sh [BUILD_DIR]... [SECONDS]   (from the source root; defaults:
#                                                           build-release or build, 10)
#
#   MEASURE_CPU_DEVICES   the devices to run (default: "software default gl")
#   MEASURE_CPU_LOOPS     the loops to run (default: "busy low-cpu")
#
# Needs Xvfb and xdotool (the TEST_PACKAGES of tools/scripts/install-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

builds=()
seconds=10
for argument in "$@"; do
  case "$argument" in
    '' | *[!0-9]*) builds+=("$argument") ;;
    *) seconds=$argument ;;
  esac
done
if [ "${#builds[@]}" -eq 0 ]; then
  for build in build-release build; do [ -x "$build/nakrulen" ] && break; done
  builds=("$build")
fi
for build in "${builds[@]}"; do
  [ -x "$build/nakrulen" ] || { echo "measure-cpu.sh: no $build/nakrulen; build the game first" >&2; exit 2; }
done
[ "$seconds" -gt 0 ] || { echo "measure-cpu.sh: SECONDS must be a whole number above 0" >&2; exit 2; }
read -r -a devices <<<"${MEASURE_CPU_DEVICES:-software default gl}"
read -r -a loops <<<"${MEASURE_CPU_LOOPS:-busy low-cpu}"

source tests/scripts/lib_xvfb.sh
make_work

ticks_per_second=$(getconf CLK_TCK)
# CPU ticks of a process, all its threads (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One run: $1 the game, $2 renderer setting, $3 loop (busy|low-cpu), $4 phase (title|play),
# under an X server of its own. Prints "CPU% X-CPU% steps/s p99". The title is measured once
# its prompt is up, play once it has begun; in play it steers right and fires four times a
# second.
measure() {
  local game=$1 renderer=$2 loop=$3 phase=$4 options=(--frame-stats)
  [ "$loop" = low-cpu ] && options+=(--low-cpu)
  local run="${renderer:-default}-$loop-$phase"
  local err="$work/$run.err"
  start_xvfb 1280x1024x24
  env ${renderer:+"NAKRULEN_RENDERER=$renderer"} SDL_AUDIODRIVER=dummy "$game" "${options[@]}" \
    2>"$err" &
  GAME_PID=$!
  start_from_dialog "$run"
  if [ "$phase" = play ]; then
    start_play "$main" "$work/$run.png"
    # Keep firing and steering, as a player does, so the pool fills with torpedoes. The
    # pace of the presses is the load being measured.
    xdotool keydown Right
    (for _ in $(seq 1 $((seconds * 4))); do xdotool key z; sleep 0.25; done) &
    helper_pids=($!)
    [ -z "${MEASURE_CPU_SHOT:-}" ] || screenshot "$main" "$MEASURE_CPU_SHOT"
  else
    await_state "$main" title_prompt "$work/$run.png"
  fi
  local before after xBefore xAfter
  before=$(cpu_ticks "$GAME_PID")
  xBefore=$(cpu_ticks "$XVFB_PID")
  sleep "$seconds"  # the time measured
  after=$(cpu_ticks "$GAME_PID")
  xAfter=$(cpu_ticks "$XVFB_PID")
  if [ "$phase" = play ]; then
    kill "${helper_pids[0]}" 2>/dev/null || true
    wait "${helper_pids[0]}" 2>/dev/null || true
    helper_pids=()
    xdotool keyup Right
  fi
  press_keys "$main" Escape
  wait_game_end 10 || fail "the game did not end ($run)"
  stop_xvfb
  local stats
  stats=$(grep 'frame stats:' "$err") || fail "no frame stats ($run)"
  awk -v ticks=$((after - before)) -v xTicks=$((xAfter - xBefore)) -v hz="$ticks_per_second" \
      -v seconds="$seconds" -v stats="$stats" 'BEGIN {
        match(stats, /\([0-9.]+ a second\)/); rate = substr(stats, RSTART + 1, RLENGTH - 11)
        match(stats, /p99 [0-9.]+/); p99 = substr(stats, RSTART + 4, RLENGTH - 4)
        printf "%.1f %.1f %s %s\n", 100 * ticks / hz / seconds, 100 * xTicks / hz / seconds, rate, p99
      }'
}

echo "Nakrulen under Xvfb ($(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
printf '%-24s %-38s %-8s %-6s %6s %7s %8s %7s\n' "build" "device" "loop" "phase" "CPU %" "X CPU %" "steps/s" "p99 ms"
for renderer in "${devices[@]}"; do
  case "$renderer" in
    software) name="software (NAKRULEN_RENDERER=software)" ;;
    default) renderer=""; name="default (what SDL's renderer gives)" ;;
    gl) name="GL kept (NAKRULEN_RENDERER=gl)" ;;
    *) echo "measure-cpu.sh: unknown device $renderer (software, default or gl)" >&2; exit 2 ;;
  esac
  for loop in "${loops[@]}"; do
    for phase in title play; do
      for build in "${builds[@]}"; do
        # Not in a subshell: the clean-up must see the game's and the X server's process ids.
        measure "$build/nakrulen" "$renderer" "$loop" "$phase" >"$work/row"
        read -r cpu xcpu rate p99 <"$work/row"
        printf '%-24s %-38s %-8s %-6s %6s %7s %8s %7s\n' "$build" "$name" "$loop" "$phase" "$cpu" \
               "$xcpu" "$rate" "$p99"
      done
    done
  done
done
