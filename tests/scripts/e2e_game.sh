#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game under Xvfb, driven with real key events: the screen-mode dialog, the main
# window and its frames, the title over the veiled sea, Space into a game, the submarine
# steered and firing, the start and launch sounds on SDL's disk audio output, F to full
# screen and back, Escape; and a second run that chooses EXIT. With NAKRULEN_E2E_WAYLAND=1
# (e2e_wayland.sh) all of it on Wayland, under Weston nested in the Xvfb (lib_weston.sh).
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

make_work
wayland=${NAKRULEN_E2E_WAYLAND:-}
if [ -n "$wayland" ]; then
  source tests/scripts/lib_weston.sh
  start_xvfb "$(weston_screen 1280x1024)"
  start_weston 1280x1024 "$work/weston" || fail "Weston did not start"
  helper_pids+=("$WESTON_PID")
else
  start_xvfb 1280x1024x24
fi
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

echo "-- run 1: START in window mode"
game_log=$work/run1.log  # lib_weston.sh's focus reads it
"$build/nakrulen" >"$game_log" 2>&1 &
GAME_PID=$!
start_from_dialog "run 1"
read -r width height < <(window_size "$main")
[ "$width $height" = "640 480" ] || fail "client area is ${width}x$height, not 640x480"

# The title fades in from black, so a later frame differs from the first one taken.
await_state "$main" frame "$work/first.png"
wait_until "$patience" shows_new_frame "$main" "$work/first.png" "$work/second.png" ||
  fail "the window shows no new frames"

# The title: the sea under the white veil, then the prompt.
await_state "$main" title "$work/title.png"
await_state "$main" title_prompt "$work/prompt.png"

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

submarine_yellow='rgb(250,212,52)'
torpedo_greys=('rgb(124,130,146)' 'rgb(180,186,198)')
count_yellow() {  # the submarine's hull where it starts: the middle of the left half
  count_colour "$1" 124x60+258+210 1% "$submarine_yellow"
}
# The yellow of the submarine's hull is used by nothing else in play: the box around it.
submarine_box() {
  colour_box "$1" 1% "$submarine_yellow"
}
# A torpedo's hull greys ahead of the submarine's nose, in a band from a little above its
# hull to a little below (the pair is fired from under it); wherever it is, the surface
# included, where the waves hide part of them.
count_torpedo_pixels() {
  local width height x y from top bottom
  IFS='x+' read -r width height x y <<<"$(submarine_box "$1")"
  from=$((x + width + 4))
  top=$((y > 16 ? y - 16 : 0))
  bottom=$((y + height + 24 < 480 ? y + height + 24 : 480))
  [ "$from" -lt 640 ] || { echo 0; return 0; }
  count_colour "$1" "$((640 - from))x$((bottom - top))+$from+$top" 1% "${torpedo_greys[@]}"
}
# Whether window $1 shows the submarine at its start, its yellow pixels left in $before;
# the screenshot is left in $2.
shows_submarine() {
  screenshot "$1" "$2" 2>/dev/null || return 1
  before=$(count_yellow "$2")
  awk -v n="$before" 'BEGIN { exit !(n > 1000) }'
}
# Whether window $1 shows the submarine moved away from its start (to a third of the
# yellow pixels of $2 there); and whether it shows torpedoes ahead of it. The screenshot is
# left in $3.
shows_submarine_moved() {
  screenshot "$1" "$3" 2>/dev/null || return 1
  after=$(count_yellow "$3")
  awk -v a="$after" -v b="$2" 'BEGIN { exit !(a < b / 3) }'
}
# Whether image $1 shows torpedoes (their pixels left in $torpedo_pixels).
has_torpedoes() {
  torpedo_pixels=$(count_torpedo_pixels "$1")
  [ "$torpedo_pixels" -gt 60 ]
}
shows_torpedoes() {
  screenshot "$1" "$2" 2>/dev/null || return 1
  has_torpedoes "$2"
}

# Space starts a game with the start chime; Up moves the submarine; Z fires a pair of
# torpedoes with the launch sound. The game reads the keyboard's state once a step, so each
# key is held until the game shows that it has seen it. The piranhas arrive after a few
# seconds of play; the pictures are taken before.
space_at=$(audio_second)
start_play "$main" "$work/play-start.png"
# The open water of play shows while the title's picture still fades out over it; the
# submarine comes with play itself.
before=0
wait_until "$patience" shows_submarine "$main" "$work/play-start.png" ||
  fail "no submarine at its start ($before)"
[ "$(count_torpedo_pixels "$work/play-start.png")" = "0" ] ||
  fail "torpedoes in the water before firing"
after=$before
hold_key_until "$main" Up shows_submarine_moved "$main" "$before" "$work/play-moved.png" ||
  fail "the submarine did not move ($before yellow pixels, then $after)"
# Whether a new press of Z shows torpedoes. A pair passes the nose about half a second after
# it is fired and leaves the field a second later (sooner where it meets a piranha); under
# Weston a screenshot and its measures can take longer than that on a loaded machine. So
# each try is a new press, which fires a new pair, held while Weston's window is shot for two
# seconds; the shots are measured afterwards.
press_z_shows_torpedoes() {
  local shot
  rm -f "$work"/fired-*.bmp
  xdotool keydown z
  quick_shots 20 "$work/fired"
  xdotool keyup z
  for shot in "$work"/fired-*.bmp; do
    if [ -f "$shot" ] && window_in_shot main "$shot" "$work/play-fired.png" &&
       has_torpedoes "$work/play-fired.png"; then
      return 0
    fi
  done
  return 1
}
torpedo_pixels=0
if [ -n "$wayland" ]; then
  focus "$main"
  wait_until "$patience" press_z_shows_torpedoes
else
  hold_key_until "$main" z shows_torpedoes "$main" "$work/play-fired.png"
fi || fail "no torpedoes after Z ($torpedo_pixels pixels)"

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

# The window's client area, "W H X Y", in $geometry; whether it is the whole desktop, and
# whether it is 640 x 480 in the middle of it (up to the window frame's size).
read_geometry() {
  geometry="$(window_size "$1") $(window_position "$1")"
}
is_full_screen() {
  read_geometry "$1"
  [ "$geometry" = "1280 1024 0 0" ]
}
is_centred_window() {
  local width height x y
  read_geometry "$1"
  read -r width height x y <<<"$geometry"
  [ "$width $height" = "640 480" ] || return 1
  # A Wayland window cannot place itself: the compositor does.
  [ -n "$wayland" ] && return 0
  [ $((x - 320)) -ge -20 ] && [ $((x - 320)) -le 20 ] &&
    [ $((y - 272)) -ge -40 ] && [ $((y - 272)) -le 40 ]
}

press_keys "$main" f
wait_until 10 is_full_screen "$main" ||
  fail "F gave $geometry (W H X Y), not the whole desktop at its corner"
press_keys "$main" f
wait_until 10 is_centred_window "$main" ||
  fail "F again gave $geometry (W H X Y), not 640x480 in the middle"

# How soon the game ends is what is checked here: within a second of Escape.
press_keys "$main" Escape
wait_game_end 1 || fail "Escape did not end the game within a second"
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after Escape"

echo "-- run 2: EXIT"
game_log=$work/run2.log
"$build/nakrulen" >"$game_log" 2>&1 &
GAME_PID=$!
dialog=$(wait_window "$dialog_title") || fail "the screen-mode dialog did not appear"
press_keys "$dialog" Tab space
# No main window while the game ends: watched for as long as it runs (up to 3 s).
for _ in $(seq 1 60); do
  process_running "$GAME_PID" || break
  if [ -n "$(find_windows "$main_title")" ]; then
    fail "a main window appeared after EXIT"
  fi
  sleep 0.05
done
wait_game_end 3 || fail "EXIT did not end the game"
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after EXIT"
echo "e2e passed"
