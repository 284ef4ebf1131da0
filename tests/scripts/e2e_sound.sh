#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game heard through a real sound server: a PulseAudio daemon of the test's own (a
# null sink, its socket in the scratch folder), the game with SDL_AUDIODRIVER=pulseaudio under
# Xvfb, the sink's monitor recorded with parec. Digital silence at the dialog and the title;
# the start chime at Space; the launch sound within a quarter of a second of Z in play, at
# its length and level (those of res/syu.wav); then a recording played back in which each of
# the five effects sounds alone, each at its length and level; a clean exit each time, and
# the daemon stopped by its process id.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

make_work
start_xvfb 1280x1024x24
command -v pulseaudio parec pactl >/dev/null || fail "no pulseaudio or parec (test packages)"

# ---- The daemon ----------------------------------------------------------------------------
pulse=$work/pulse
mkdir -p "$pulse/runtime" "$pulse/home"
chmod 700 "$pulse/runtime"
export HOME=$pulse/home PULSE_RUNTIME_PATH=$pulse/runtime PULSE_SERVER=unix:$pulse/socket
cat >"$pulse/default.pa" <<PA
load-module module-native-protocol-unix socket=$pulse/socket auth-anonymous=1
load-module module-null-sink sink_name=game rate=44100 channels=2
set-default-sink game
PA
if [ "${NAKRULEN_SOUND_SERVER:-}" = pipewire ]; then
  # PipeWire's PulseAudio server instead (not in the suite: NAKRULEN_SOUND_SERVER=pipewire).
  # Its session manager, which links the streams, wants a session bus: one of the test's own.
  command -v pipewire pipewire-pulse wireplumber dbus-daemon >/dev/null ||
    fail "no pipewire, pipewire-pulse, wireplumber or dbus-daemon"
  export XDG_RUNTIME_DIR=$pulse/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$pulse/bus
  export PULSE_SERVER=unix:$PULSE_RUNTIME_PATH/native
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork >"$pulse/log" 2>&1 &
  helper_pids+=("$!")
  wait_until "$patience" test -S "$pulse/bus" || fail "no session bus"
  for program in pipewire wireplumber; do
    "$program" </dev/null >>"$pulse/log" 2>&1 &
    helper_pids+=("$!")
  done
  pipewire-pulse </dev/null >>"$pulse/log" 2>&1 &
  pulse_pid=$!
  helper_pids+=("$pulse_pid")
  wait_until "$patience" pactl info >/dev/null 2>&1 || { cat "$pulse/log" >&2; fail "no pipewire-pulse"; }
  pactl load-module module-null-sink sink_name=game rate=44100 channels=2 >/dev/null
  pactl set-default-sink game
else
  pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$pulse/default.pa" --disallow-exit \
    --log-target=stderr </dev/null >"$pulse/log" 2>&1 &
  pulse_pid=$!
  helper_pids+=("$pulse_pid")
  wait_until "$patience" pactl info >/dev/null 2>&1 || { cat "$pulse/log" >&2; fail "no PulseAudio"; }
fi
export SDL_AUDIODRIVER=pulseaudio

rate=44100
frame_bytes=4  # two 16-bit channels
# Records the sink's monitor into $1 (raw samples) from now on, with a small latency, so
# that the file's size tells how far the sink has played.
record() {
  parec -d game.monitor --format=s16le --rate=$rate --channels=2 --latency-msec=10 >"$1" &
  recorder_pid=$!
  helper_pids+=("$recorder_pid")
  wait_until "$patience" test -s "$1" || fail "parec records nothing"
}
stop_recording() { kill "$recorder_pid"; wait "$recorder_pid" 2>/dev/null || true; }
seconds_recorded() {  # of the recording $1 so far
  awk -v b="$(stat -c %s "$1")" -v f=$((rate * frame_bytes)) 'BEGIN { printf "%.3f", b / f }'
}
# The RMS (0..1) of the left channel of recording $1 from second $2 to second $3.
rms() {
  sox -t raw -r $rate -e signed-integer -b 16 -c 2 -L "$1" -n trim "$2" "=$3" remix 1 stat 2>&1 |
    awk '/RMS     amplitude/ { print $3 }'
}
# The sounds of recording $1 after second $2, one line each: start, length, peak.
sound_segments() {
  sox -t raw -r $rate -e signed-integer -b 16 -c 2 -L "$1" -t dat - trim "$2" remix 1 |
    awk -v from="$2" 'NR > 2 {
           a = ($2 < 0) ? -$2 : $2
           if (a > 0.003) {
             if (!on || $1 - last > 0.05) {
               if (on) printf "%.3f %.3f %.3f\n", from + start, last - start, peak
               on = 1; start = $1; peak = 0
             }
             last = $1; if (a > peak) peak = a
           }
         }
         END { if (on) printf "%.3f %.3f %.3f\n", from + start, last - start, peak }'
}

# ---- Run 1: silence, then Space and Z ------------------------------------------------------
record "$work/run1.raw"
"$build/nakrulen" >"$work/run1.log" 2>&1 &
GAME_PID=$!
dialog=$(wait_window "$dialog_title") || fail "no screen-mode dialog"
dialog_from=$(seconds_recorded "$work/run1.raw")
press_keys "$dialog" Return
main=$(wait_window "$main_title") || fail "no main window after START"
dialog_to=$(seconds_recorded "$work/run1.raw")
await_state "$main" title_prompt "$work/prompt.png"
title_to=$(seconds_recorded "$work/run1.raw")
start_play "$main" "$work/play.png"
# A press of Z, held until a sound follows it (the game reads the keys once a step, however
# late that comes), and the launch sound after it.
focus "$main"
z_at=$(seconds_recorded "$work/run1.raw")
sounds_after() { [ -n "$(sound_segments "$1" "$2")" ]; }
xdotool keydown z
wait_until "$patience" sounds_after "$work/run1.raw" "$z_at" || fail "no sound after Z"
xdotool keyup z
recorded_past() {  # whether recording $1 has passed second $2
  awk -v t="$(seconds_recorded "$1")" -v s="$2" 'BEGIN { exit !(t >= s) }'
}
wait_until 10 recorded_past "$work/run1.raw" "$(awk -v t="$z_at" 'BEGIN { print t + 1.5 }')" ||
  fail "the recording stopped"
press_keys "$main" Escape
wait_game_end 5 || fail "Escape did not end the game"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
stop_recording

dialog_rms=$(rms "$work/run1.raw" "$dialog_from" "$dialog_to")
title_rms=$(rms "$work/run1.raw" "$dialog_to" "$title_to")
echo "RMS at the dialog ($dialog_from..$dialog_to s): $dialog_rms; at the title (..$title_to s): $title_rms"
if [ "$dialog_rms" != 0.000000 ] || [ "$title_rms" != 0.000000 ]; then
  fail "no digital silence before play"
fi
read -r chime_start chime_length chime_peak < <(sound_segments "$work/run1.raw" "$title_to") ||
  fail "no sound after the title"
echo "the start chime at $chime_start s: $chime_length s long, peak $chime_peak"
awk -v s="$chime_start" -v z="$z_at" -v l="$chime_length" -v p="$chime_peak" 'BEGIN {
  exit !(s < z && l > 0.17 && l < 0.23 && p > 0.65 && p < 0.75) }' ||
  fail "the first sound is not the start chime before Z"
read -r z_start z_length z_peak < <(sound_segments "$work/run1.raw" "$z_at") ||
  fail "no sound after Z"
delay=$(awk -v s="$z_start" -v z="$z_at" 'BEGIN { printf "%.3f", s - z }')
echo "Z at $z_at s, the launch sound $delay s later: $z_length s long, peak $z_peak"
awk -v d="$delay" -v l="$z_length" -v p="$z_peak" 'BEGIN {
  exit !(d >= 0 && d <= 0.25 && l > 0.26 && l < 0.32 && p > 0.68 && p < 0.73) }' ||
  fail "not the launch sound within 0.25 s of Z"

# The end: the daemon stopped by its process id.
stop_daemon() {
  kill "$pulse_pid"
  wait_exit "$pulse_pid" 10 || fail "PulseAudio did not stop"
  echo "sound test passed"
}
# A sanitizer build runs the game several times slower, and its sound falls behind the server
# now and then, which changes lengths and levels: there the effects are not measured one by one.
if [ -n "${NAKRULEN_SANITIZED:-}" ]; then
  echo "each effect alone: left out in a sanitizer build"
  stop_daemon
  exit 0
fi

# ---- Run 2: each of the five effects alone, at its level ------------------------------------
# A recording whose game sounds every effect once on its own: the start chime (piko) at 133,
# a launch (syu) at 200, another at 448 whose pair hits a piranha (ban) at 491, the first
# bite (ga) at 744; then bites until the submarine goes down (gogo, with a last bite at its
# start) at 1262, and nothing more. The replay tool shows those steps.
cat >"$work/effects.txt" <<'DEMO'
# seed: 1797632643
133 Return
140
200 Z
201
448 Z
449
1400
DEMO
# The peak (0..1) in sox's stat report on standard input.
stat_peak() {
  awk '/^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = -$3 }
       END { printf "%.3f", (hi > lo) ? hi : lo }'
}
# The levels sound file $1 may peak at from second $2 on, played at the recording's rate: its
# samples' peak, and its true peak between them (the noisy blast and bite go well above
# their samples once resampled; halved first, so that nothing clips): "LOW HIGH".
file_levels() {
  local samples true_peak
  samples=$(sox "$1" -n trim "$2" stat 2>&1 | stat_peak)
  true_peak=$(sox "$1" -n trim "$2" vol 0.5 rate -v $rate stat 2>&1 | stat_peak)
  awk -v s="$samples" -v t="$true_peak" 'BEGIN { t *= 2
    printf "%.3f %.3f", (s < t ? s : t) - 0.02, (s > t ? s : t) + 0.02 }'
}
# Whether peak $1 lies within levels "$2".
at_level() { awk -v p="$1" -v l="$2" 'BEGIN { split(l, r, " "); exit !(p >= r[1] && p <= r[2]) }'; }
record "$work/run2.raw"
game_log=$work/run2.log
"$build/nakrulen" --play-demo "$work/effects.txt" >"$game_log" 2>&1 &
GAME_PID=$!
dialog=$(wait_window "$dialog_title") || fail "run 2: no screen-mode dialog"
press_keys "$dialog" Return
main=$(wait_window "$main_title") || fail "run 2: no main window after START"
focus "$main"
wait_game_end "$patience" || fail "run 2: the recording did not end the game"
[ "$EXIT_STATUS" = 0 ] || fail "run 2: exit status $EXIT_STATUS"
stop_recording
mapfile -t segments < <(sound_segments "$work/run2.raw" 0)
[ "${#segments[@]}" -ge 6 ] || fail "run 2: ${#segments[@]} sounds, not the effects"
# The first five sounds, one effect each: its file and length.
expected=("piko 0.2" "syu 0.3" "syu 0.3" "ban 0.4" "ga 0.2")
for i in 0 1 2 3 4; do
  read -r name length <<<"${expected[$i]}"
  read -r start got_length peak <<<"${segments[$i]}"
  levels=$(file_levels "res/$name.wav" 0)
  echo "$name at $start s: $got_length s long, peak $peak (its levels: $levels)"
  if ! awk -v g="$got_length" -v l="$length" 'BEGIN { exit !(g > l - 0.04 && g < l + 0.03) }' ||
    ! at_level "$peak" "$levels"; then
    fail "sound $((i + 1)) is not $name alone at its level"
  fi
done
# The last sound ends with the submarine's end (gogo): after its first quarter of a second
# (the last bite's length) it sounds alone; its end is the file's end.
read -r start got_length _ <<<"${segments[-1]}"
gogo_length=$(soxi -D res/gogo.wav)
gogo_start=$(awk -v s="$start" -v l="$got_length" -v g="$gogo_length" \
  'BEGIN { printf "%.3f", s + l - g }')
peak=$(sox -t raw -r $rate -e signed-integer -b 16 -c 2 -L "$work/run2.raw" -n \
  trim "$(awk -v s="$gogo_start" 'BEGIN { print s + 0.25 }')" "$gogo_length" remix 1 stat 2>&1 |
  stat_peak)
levels=$(file_levels res/gogo.wav 0.25)
echo "gogo from $gogo_start s: peak $peak after its first 0.25 s (its levels: $levels)"
at_level "$peak" "$levels" || fail "the last sound is not the submarine's end at its level"

# ---- The daemon stopped by its process id --------------------------------------------------
stop_daemon
