#!/usr/bin/env bash
# The real game heard through a real sound server: a PulseAudio daemon of the test's own (a
# null sink, its socket in the scratch folder), the game with SDL_AUDIODRIVER=pulseaudio under
# Xvfb, the sink's monitor recorded with parec. Digital silence at the dialog and the title;
# the start chime at Space; the launch sound within a quarter of a second of Z in play, at
# its length and level (those of res/syu.wav); a clean exit, and the daemon stopped by its
# process id.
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
pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$pulse/default.pa" --disallow-exit \
  --log-target=stderr </dev/null >"$pulse/log" 2>&1 &
pulse_pid=$!
helper_pids+=("$pulse_pid")
wait_until "$patience" pactl info >/dev/null 2>&1 || { cat "$pulse/log" >&2; fail "no PulseAudio"; }
export SDL_AUDIODRIVER=pulseaudio

rate=44100
frame_bytes=4  # two 16-bit channels
# Records the sink's monitor into $1 (raw samples) from now on, with a small latency, so
# that the file's size tells how far the sink has played.
record() {
  parec -d game.monitor --format=s16le --rate=$rate --channels=2 --latency-msec=10 >"$1" &
  recorder_pid=$!
  helper_pids+=("$recorder_pid")
  wait_until 10 test -s "$1" || fail "parec records nothing"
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
# A press of Z, and the launch sound after it.
z_at=$(seconds_recorded "$work/run1.raw")
focus "$main"
xdotool keydown z
sleep 0.2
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

# ---- The daemon stopped by its process id --------------------------------------------------
kill "$pulse_pid"
wait_exit "$pulse_pid" 10 || fail "PulseAudio did not stop"
echo "sound test passed"
