#!/usr/bin/env bash
# The real game under Xvfb, driven with real key events: the screen-mode dialog, the main
# window and its frames, the title over the veiled sea, Space into a game, the submarine
# steered and firing, the start and launch sounds on SDL's disk audio output, F to full
# screen and back, Escape; and a second run that chooses EXIT.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

work=$(mktemp -d)
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  stop_xvfb
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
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

# The title: the sea under the white veil (water 0,50,255 seen through alpha 100 of white).
sleep 1
screenshot "$main" "$work/title.png"
red=$(region_mean "$work/title.png" 40x40+20+240 red)
blue=$(region_mean "$work/title.png" 40x40+20+240 blue)
awk -v r="$red" -v b="$blue" 'BEGIN { exit !(r > 0.33 && r < 0.47 && b > 0.95) }' ||
  fail "no veiled sea on the title (red $red, blue $blue)"

audio_second() {  # seconds of audio written so far: 44100 frames of two 16-bit samples
  awk -v bytes="$(stat -c %s "$work/audio.raw")" 'BEGIN { printf "%.3f", bytes / 176400 }'
}
# The sounds of the disk audio output, one line each: start, length and peak (seconds, 0..1).
sound_segments() {
  sox -t raw -r 44100 -e signed-integer -b 16 -c 2 -L "$work/audio.raw" -t dat - remix 1 |
    awk 'NR > 2 {
           a = ($2 < 0) ? -$2 : $2
           if (a > 0.003) {
             if (!on || $1 - last > 0.05) {
               if (on) printf "%.3f %.3f %.3f\n", start, last - start, peak
               on = 1; start = $1; peak = 0
             }
             last = $1; if (a > peak) peak = a
           }
         }
         END { if (on) printf "%.3f %.3f %.3f\n", start, last - start, peak }'
}

# Space starts a game with the start chime; Up moves the submarine; Z fires a pair of
# torpedoes with the launch sound. The game reads the keyboard's state once a step, so a
# key is held for a few steps. The game plays on meanwhile, so the pictures are only taken
# now and looked at once the piranhas have been left behind (they arrive after a few
# seconds of play).
space_at=$(audio_second)
hold_key "$main" space 0.1
sleep 1.2  # the title fades out over 51 steps, then play begins
screenshot "$main" "$work/play-start.png"
hold_key "$main" Up 0.7
screenshot "$main" "$work/play-moved.png"
hold_key "$main" z 0.1
sleep 0.6
screenshot "$main" "$work/play-fired.png"

submarine_yellow='(abs(r-0.980)<0.01 && abs(g-0.831)<0.01 && abs(b-0.204)<0.01) ? 1 : 0'
count_yellow() {  # the submarine's hull where it starts: the middle of the left half
  convert "$1" -crop 124x60+258+210 +repage -fx "$submarine_yellow" \
          -format '%[fx:mean*w*h]' info:
}
# The yellow of the submarine's hull is used by nothing else in play: the right edge of it.
submarine_right() {
  convert "$1" -fx "$submarine_yellow" -format '%@' info: | awk -F'[x+]' '{print $1 + $3}'
}
count_torpedo_pixels() {  # a torpedo's hull greys ahead of the submarine's nose
  local from=$(( $(submarine_right "$1") + 4 ))
  convert "$1" -crop "$((640 - from))x340+$from+70" +repage -fx \
    '(abs(r-0.486)<0.01 && abs(g-0.510)<0.01 && abs(b-0.573)<0.01) ||
     (abs(r-0.706)<0.01 && abs(g-0.729)<0.01 && abs(b-0.776)<0.01) ? 1 : 0' \
    -format '%[fx:mean*w*h]' info:
}
before=$(count_yellow "$work/play-start.png")
awk -v n="$before" 'BEGIN { exit !(n > 1000) }' || fail "no submarine at its start ($before)"
[ "$(count_torpedo_pixels "$work/play-start.png")" = "0" ] ||
  fail "torpedoes in the water before firing"
after=$(count_yellow "$work/play-moved.png")
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a < b / 3) }' ||
  fail "the submarine did not move ($before yellow pixels, then $after)"
torpedo_pixels=$(count_torpedo_pixels "$work/play-fired.png")
awk -v n="$torpedo_pixels" 'BEGIN { exit !(n > 150) }' ||
  fail "no torpedoes after Z ($torpedo_pixels pixels)"

# The disk audio: silence through the title, then the chime (0.2 s) at Space, and the
# launch whoosh (0.3 s, alone at its peak) after it. SDL's disk driver writes ahead of the
# clock, so the sounds are told apart by their shape, not by when they were written.
sound_segments >"$work/sounds.txt"
read -r first_start first_length first_peak < "$work/sounds.txt" || fail "no sound at all"
awk -v s="$first_start" -v t="$space_at" -v l="$first_length" -v p="$first_peak" \
  'BEGIN { exit !(s > t - 0.3 && l > 0.17 && l < 0.23 && p > 0.65 && p < 0.75) }' ||
  fail "the first sound is not the start chime after Space ($(head -n 1 "$work/sounds.txt"))"
awk 'NR > 1 && $2 > 0.26 && $2 < 0.32 && $3 > 0.65 && $3 < 0.75 { found = 1 }
     END { exit !found }' "$work/sounds.txt" ||
  fail "no launch sound in the audio output: $(tr '\n' ';' < "$work/sounds.txt")"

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
