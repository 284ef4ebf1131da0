#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A demo end to end, under Xvfb with real key events: the real game records a short game
# with --record, played to its game-over screen; nakrulen-replay on the recording ends on a
# step whose killCount is the count that screen shows (its score line matches the replay's
# own picture of that count, and not a picture of another count); and --play-demo plays
# the recording back by itself, showing the same game-over screen and running exactly as
# many steps, then ends with status 0, every check of the recording holding. Then the demo
# that comes with the source (docs/demo.txt) is played by --play-demo and by the replay tool:
# both hold every check, run its 2395 steps and end on the same game-over screen.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

make_work
start_xvfb 1280x1024x24
export SDL_AUDIODRIVER=dummy

# The score line of the game-over screen ("倒したピラニア N匹", white, 32 pixels high).
score_line() {
  convert "$1" -crop 400x40+120+316 +repage -colorspace gray "$2"
}
# Pixels of two score lines that differ by more than a few levels of grey.
score_difference() {
  compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true
}

echo "-- record a game (in the waiting loop; it is played back in the polling one)"
"$build/nakrulen" --record "$work/game.txt" --low-cpu >"$work/record.log" 2>&1 &
GAME_PID=$!
start_from_dialog "the recording game"
start_play "$main" "$work/play.png"
# Sweep up and down, turning left and right, a pair of torpedoes every eight steps or so;
# then let go, and the piranhas win. The keys are held for these times: they are the game
# being recorded, whatever its outcome.
focus "$main"
for moves in "Right" "Up Left" "Down Left" "Right" "Up Right" "Down Left"; do
  read -r -a keys <<<"$moves"
  xdotool keydown "${keys[@]}"
  for _ in 1 2 3 4 5 6 7 8 9 10 11; do
    xdotool keydown z
    sleep 0.05
    xdotool keyup z
    sleep 0.08
  done
  xdotool keyup "${keys[@]}"
done
await_state "$main" game_over "$work/gameover.png" 90 "while recording"
# Held: the recording keeps the game-over screen for this long, so that its playback shows
# it long enough to be seen too.
sleep 3
press_keys "$main" Escape
wait_game_end 5 || fail "Escape did not end the recording game"
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after Escape ($(cat "$work/record.log"))"

head -n 1 "$work/game.txt" | grep -Eq '^# seed: [0-9]+$' ||
  fail "no seed line: $(head -n 1 "$work/game.txt")"
sed -n 2p "$work/game.txt" | grep -Eq '^# nakrulen [0-9.]+ demo 1$' ||
  fail "no version line: $(sed -n 2p "$work/game.txt")"
steps=$(tail -n 1 "$work/game.txt" | cut -d' ' -f1)
if ! [[ "$steps" =~ ^[0-9]+$ ]] || [ "$steps" -le 1000 ]; then
  fail "the recording ends on \"$(tail -n 1 "$work/game.txt")\""
fi
echo "recorded $steps steps, $(grep -vc '^#' "$work/game.txt") lines of keys"

echo "-- replay it"
"$build/nakrulen-replay" --dir . --input "$work/game.txt" --trace "$work/trace.jsonl" \
  --shot "$steps:$work/replayed.bmp"
[ "$(($(wc -l < "$work/trace.jsonl") - 1))" = "$steps" ] || fail "the replay ran another length"
last=$(tail -n 1 "$work/trace.jsonl")
kills=$(grep -o '"killCount":[0-9]*' <<<"$last" | cut -d: -f2)
grep -q '"scene":1,.*"playState":2,' <<<"$last" ||
  fail "the replay does not end on the game-over screen"
echo "the replay ends on the game-over screen with killCount $kills"

# A game-over screen of another count: no key at all kills nothing; the replay tool's own
# fight (seed 1) kills some.
if [ "$kills" != "0" ]; then
  printf '103 Space\n104\n' >"$work/other.txt"
else
  moves=("Right" "Up Left" "Left Down" "Right")
  { printf '103 Space\n104\n'
    for step in $(seq 160 4 996); do
      echo "$step ${moves[step / 90 % 4]}$( ((step % 8)) || echo ' Z')"
    done
    echo 1000
  } >"$work/other.txt"
fi
"$build/nakrulen-replay" --dir . --input "$work/other.txt" --steps 4000 \
  --trace "$work/other.jsonl" --shot "4000:$work/other.bmp"
tail -n 1 "$work/other.jsonl" | grep -q '"scene":1,.*"playState":2' ||
  fail "the other game is not on its game-over screen at step 4000"
other=$(tail -n 1 "$work/other.jsonl" | grep -o '"killCount":[0-9]*' | cut -d: -f2)
[ "$other" != "$kills" ] || fail "the other game also killed $kills"

score_line "$work/gameover.png" "$work/score-game.png"
score_line "$work/replayed.bmp" "$work/score-replayed.png"
score_line "$work/other.bmp" "$work/score-other.png"
same=$(score_difference "$work/score-game.png" "$work/score-replayed.png")
different=$(score_difference "$work/score-game.png" "$work/score-other.png")
echo "score line: $same pixels apart from the replay's ($kills), $different from $other's"
[ "$same" -le 20 ] ||
  fail "the game-over screen does not show the replay's $kills kills ($same pixels differ)"
[ "$different" -ge 50 ] || fail "the score line cannot tell $kills from $other ($different pixels)"

echo "-- play it back"
"$build/nakrulen" --play-demo "$work/game.txt" --frame-stats >"$work/play.log" 2>&1 &
GAME_PID=$!
start_from_dialog "the demo"
await_state "$main" game_over "$work/played.png" 120 "the demo"
score_line "$work/played.png" "$work/score-played.png"
played=$(score_difference "$work/score-game.png" "$work/score-played.png")
[ "$played" -le 20 ] || fail "the demo's game-over screen differs from the game's ($played pixels)"
wait_game_end 10 || fail "the demo did not end the game"
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after the demo ($(cat "$work/play.log"))"
grep -Eq "frame stats: $steps steps[ ,]" "$work/play.log" ||
  fail "the demo ran another number of steps than $steps: $(cat "$work/play.log")"
checks=$(grep -c '^# check ' "$work/game.txt" || true)
[ "$checks" = "$((steps / 60))" ] || fail "$checks check lines in a recording of $steps steps"
! grep -q "out of step" "$work/play.log" || fail "$(cat "$work/play.log")"

echo "-- the shipped demo, by the replay tool and by --play-demo"
shipped=docs/demo.txt
shipped_steps=$(tail -n 1 "$shipped")
"$build/nakrulen-replay" --dir . --input "$shipped" --trace "$work/shipped.jsonl" \
  --shot "$shipped_steps:$work/shipped-replayed.bmp" 2>"$work/shipped-replay.log" ||
  fail "the replay tool did not play $shipped through: $(cat "$work/shipped-replay.log")"
shipped_kills=$(tail -n 1 "$work/shipped.jsonl" | grep -o '"killCount":[0-9]*' | cut -d: -f2)
"$build/nakrulen" --play-demo "$shipped" --frame-stats >"$work/shipped.log" 2>&1 &
GAME_PID=$!
start_from_dialog "the shipped demo"
await_state "$main" game_over "$work/shipped-played.png" 120 "the shipped demo"
wait_game_end 60 || fail "the shipped demo did not end the game"
[ "$EXIT_STATUS" = "0" ] ||
  fail "exit status $EXIT_STATUS after the shipped demo ($(cat "$work/shipped.log"))"
grep -Eq "frame stats: $shipped_steps steps[ ,]" "$work/shipped.log" ||
  fail "the shipped demo ran another number of steps than $shipped_steps: $(cat "$work/shipped.log")"
score_line "$work/shipped-played.png" "$work/score-shipped-played.png"
score_line "$work/shipped-replayed.bmp" "$work/score-shipped-replayed.png"
apart=$(score_difference "$work/score-shipped-played.png" "$work/score-shipped-replayed.png")
echo "the shipped demo: killCount $shipped_kills; its score line $apart pixels apart from the replay's"
[ "$apart" -le 20 ] || fail "the shipped demo's game-over screen differs from the replay's ($apart pixels)"
echo "e2e demo passed"
