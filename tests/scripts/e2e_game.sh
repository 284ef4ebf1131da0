#!/usr/bin/env bash
# The real game under Xvfb, driven with real key events: the screen-mode dialog, the main
# window and its frames, F to full screen and back, Escape; and a second run that chooses
# EXIT.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

dialog_title="画面モードを選んで下さい"
main_title=" - Nakrulen - "
work=$(mktemp -d)
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1280x1024x24
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

echo "-- run 1: START in window mode"
"$build/nakrulen" >"$work/run1.log" 2>&1 &
game=$!
dialog=$(wait_window "$dialog_title" 20) || fail "the screen-mode dialog did not appear"
press_keys "$dialog" Return
main=$(wait_window "$main_title" 20) || fail "no main window after START"
read -r width height < <(window_size "$main")
[ "$width $height" = "640 480" ] || fail "client area is ${width}x$height, not 640x480"

sleep 1
screenshot "$main" "$work/first.png"
sleep 0.5
screenshot "$main" "$work/second.png"
# The title fades in from black, so two frames half a second apart differ.
difference=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 || true)
[ "${difference%% *}" != "0" ] || fail "the window shows no new frames"

press_keys "$main" f
sleep 0.7
read -r width height < <(window_size "$main")
[ "$width $height" = "1280 1024" ] || fail "F gave ${width}x$height, not the whole desktop"
read -r x y < <(window_position "$main")
[ "$x $y" = "0 0" ] || fail "full screen is at $x,$y, not at the desktop's corner"

press_keys "$main" f
sleep 0.7
read -r width height < <(window_size "$main")
[ "$width $height" = "640 480" ] || fail "F again gave ${width}x$height, not 640x480"
read -r x y < <(window_position "$main")
# Centred: the client area sits in the middle up to the window frame's size.
[ $((x - 320)) -ge -20 ] && [ $((x - 320)) -le 20 ] || fail "window not centred across ($x)"
[ $((y - 272)) -ge -40 ] && [ $((y - 272)) -le 40 ] || fail "window not centred down ($y)"

press_keys "$main" Escape
wait_exit "$game" 1 || fail "Escape did not end the game within a second"
game=
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after Escape"

echo "-- run 2: EXIT"
"$build/nakrulen" >"$work/run2.log" 2>&1 &
game=$!
dialog=$(wait_window "$dialog_title" 20) || fail "the screen-mode dialog did not appear"
press_keys "$dialog" Tab space
for _ in $(seq 1 60); do
  kill -0 "$game" 2>/dev/null || break
  if [ -n "$(find_windows "$main_title")" ]; then
    fail "a main window appeared after EXIT"
  fi
  sleep 0.05
done
wait_exit "$game" 3 || fail "EXIT did not end the game"
game=
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after EXIT"
echo "e2e passed"
