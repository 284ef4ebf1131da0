#!/usr/bin/env bash
# The game's CPU time as a player meets it: the real game under an Xvfb of its own, 10 s at
# the title and 10 s in play, with the polling loop and with --low-cpu, for the software
# device, the device SDL's accelerated renderer gives (under Xvfb a software GL, so the game
# draws with its own rasteriser) and the GL path kept anyway. Prints one table.
#
#   tools/scripts/measure-cpu.sh [BUILD_DIR] [SECONDS]     (from the source root; defaults:
#                                                           build-release or build, 10)
# Needs Xvfb and xdotool (the TEST_PACKAGES of tools/scripts/install-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-}
if [ -z "$build" ]; then
  for build in build-release build; do [ -x "$build/nakrulen" ] && break; done
fi
game="$build/nakrulen"
[ -x "$game" ] || { echo "measure-cpu.sh: no $game; build the game first" >&2; exit 2; }
seconds=${2:-10}
case "$seconds" in '' | *[!0-9]* | 0) echo "measure-cpu.sh: SECONDS must be a whole number above 0" >&2; exit 2 ;; esac

source tests/scripts/lib_xvfb.sh
make_work
start_xvfb 1280x1024x24

ticks_per_second=$(getconf CLK_TCK)
# CPU ticks of a process, all its threads (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One run: $1 renderer setting, $2 loop (busy|low-cpu), $3 phase (title|play). Prints
# "CPU% steps/s p99". The title is measured once its prompt is up, play once it has begun;
# in play it steers right and fires four times a second.
measure() {
  local renderer=$1 loop=$2 phase=$3 options=(--frame-stats)
  [ "$loop" = low-cpu ] && options+=(--low-cpu)
  local run="${renderer:-default}-$loop-$phase"
  local err="$work/$run.err"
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
  local before after
  before=$(cpu_ticks "$GAME_PID")
  sleep "$seconds"  # the time measured
  after=$(cpu_ticks "$GAME_PID")
  if [ "$phase" = play ]; then
    kill "${helper_pids[0]}" 2>/dev/null || true
    wait "${helper_pids[0]}" 2>/dev/null || true
    helper_pids=()
    xdotool keyup Right
  fi
  press_keys "$main" Escape
  wait_game_end 10 || fail "the game did not end ($run)"
  local stats
  stats=$(grep 'frame stats:' "$err") || fail "no frame stats ($run)"
  awk -v ticks=$((after - before)) -v hz="$ticks_per_second" -v seconds="$seconds" \
      -v stats="$stats" 'BEGIN {
        match(stats, /\([0-9.]+ a second\)/); rate = substr(stats, RSTART + 1, RLENGTH - 11)
        match(stats, /p99 [0-9.]+/); p99 = substr(stats, RSTART + 4, RLENGTH - 4)
        printf "%.1f %s %s\n", 100 * ticks / hz / seconds, rate, p99
      }'
}

echo "Nakrulen under Xvfb ($(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
printf '%-38s %-8s %-6s %6s %8s %7s\n' "device" "loop" "phase" "CPU %" "steps/s" "p99 ms"
for renderer in software "" gl; do
  case "$renderer" in
    software) name="software (NAKRULEN_RENDERER=software)" ;;
    "") name="default (what SDL's renderer gives)" ;;
    gl) name="GL kept (NAKRULEN_RENDERER=gl)" ;;
  esac
  for loop in busy low-cpu; do
    for phase in title play; do
      # Not in a subshell: the clean-up must see the game's process id.
      measure "$renderer" "$loop" "$phase" >"$work/row"
      read -r cpu rate p99 <"$work/row"
      printf '%-38s %-8s %-6s %6s %8s %7s\n' "$name" "$loop" "$phase" "$cpu" "$rate" "$p99"
    done
  done
done
