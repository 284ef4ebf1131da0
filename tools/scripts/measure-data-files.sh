#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What hostile data files and a short memory cost the real game: each case runs the game of
# BUILD_DIR under an Xvfb of its own in a folder with a copy of res/ in which one file is
# replaced (a FIFO that nobody writes to, a sprite sheet that declares 8192 x 8192 texels in
# a kilobyte, a sound at 100 Hz, an empty res/), or under a limit of address space. The
# dialog is answered with Return, a message box closed with Return, and the game ended with
# Escape once it shows its title; a game that does not get there within the time is killed.
# Prints one table: case, exit status, the game's lines on standard error, peak resident
# memory (VmHWM, from GNU time), seconds.
#
#   tools/scripts/measure-data-files.sh [BUILD_DIR] [SECONDS]   (defaults: build, 20)
# Needs Xvfb, xdotool and GNU time (/usr/bin/time).
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD

build=${1:-build}
game=$(cd "$build" && pwd)/nakrulen
[ -x "$game" ] || { echo "measure-data-files.sh: no $game; build the game first" >&2; exit 2; }
seconds=${2:-20}
case "$seconds" in '' | *[!0-9]* | 0) echo "measure-data-files.sh: SECONDS must be a whole number above 0" >&2; exit 2 ;; esac
[ -x /usr/bin/time ] || { echo "measure-data-files.sh: needs GNU time (/usr/bin/time)" >&2; exit 2; }

source tests/scripts/lib_xvfb.sh
make_work
start_xvfb 1280x1024x24

# The little-endian 32-bit number $1 as escapes of printf's %b.
le32() {
  printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# Set-ups: each changes the case's folder ($dir), the binary ($bin), the game's arguments
# ($args), its environment ($envs), the limit of address space in KiB ($limit) and the
# seconds it plays before Escape ($play; 0: Escape on the title).
plain() { :; }
fifo() { rm -f "$dir/res/$1" && mkfifo "$dir/res/$1"; }
lone_binary() {  # a copy of the game with no data beside it, so it must use $dir/res
  mkdir -p "$work/bin"
  cp "$game" "$work/bin/nakrulen"
  bin=$work/bin/nakrulen
}
fifo_sheet() { fifo image.bmp && lone_binary; }
fifo_demo() { mkfifo "$dir/demo.txt" && args=(--play-demo demo.txt); }
huge_sheet() {  # an 8-bit run-length BMP of 8192 x 8192 texels whose data ends at once
  local header=$((14 + 40 + 1024))
  {
    printf '%b' "BM$(le32 $((header + 2)))$(le32 0)$(le32 "$header")"
    printf '%b' "$(le32 40)$(le32 8192)$(le32 8192)\x01\x00\x08\x00$(le32 1)$(le32 2)"
    printf '%b' "$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
    head -c 1024 /dev/zero
    printf '\x00\x01'
  } >"$dir/res/image.bmp"
}
slow_sound() {  # ban.wav as a valid WAV of 304000 bytes, 8-bit mono at 100 Hz
  {
    printf '%b' "RIFF$(le32 304036)WAVEfmt $(le32 16)\x01\x00\x01\x00$(le32 100)$(le32 100)"
    printf '%b' "\x01\x00\x08\x00data$(le32 304000)"
    head -c 304000 /dev/zero | tr '\0' '\200'
  } >"$dir/res/ban.wav"
}
stray_res() { rm -f "$dir"/res/*; }
software_limited() {  # $1 KiB of address space, the game's own renderer, 6 s of play
  limit=$1
  envs+=(NAKRULEN_RENDERER=software)
  play=6
}

# The game's message box (a window of the game without a name, or the default caption) into
# $box and its main window into $main, as far as they are shown; whether either is.
game_windows() {
  local id name
  box=
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$(game_pid)" ] || continue
    name=$(xdotool getwindowname "$id" 2>/dev/null)
    case "$name" in
      "" | Error) box=$id ;;
      "$main_title") main=$id ;;
    esac
  done
  [ -n "$box" ] || [ -n "$main" ]
}

# The game's own process: the child of GNU time.
game_pid() { pgrep -P "$GAME_PID" | head -n 1; }

rows=()
run_case() {  # run_case NAME SETUP...
  local name=$1 status peak began
  shift
  dir=$work/$name
  mkdir -p "$dir"
  cp -r "$source/res" "$dir/res"
  bin=$game args=() limit=unlimited envs=(SDL_AUDIODRIVER=dummy) play=0
  "$@"
  began=$SECONDS
  (cd "$dir" && ulimit -v "$limit" && exec /usr/bin/time -f %M -o "$dir/peak" \
    env "${envs[@]}" "$bin" "${args[@]}") >"$dir/out.log" 2>"$dir/err.log" </dev/null &
  GAME_PID=$!
  local deadline=$((SECONDS + seconds)) dialog="" main="" box=""
  while process_running "$GAME_PID" && [ "$SECONDS" -lt "$deadline" ]; do
    if [ "$play" -lt 0 ] && [ "$SECONDS" -ge $((deadline - 1)) ]; then
      press_keys "$main" Escape
      break
    fi
    if [ -z "$dialog" ] && window_found "$dialog_title"; then
      dialog=$found
      press_keys "$dialog" Return
    elif [ -n "$dialog" ] && game_windows; then
      if [ -n "$box" ]; then
        press_keys "$box" Return
      elif [ "$play" -gt 0 ] && shows "$main" title_prompt "$dir/shot.png"; then
        press_keys "$main" space  # into a game, which ends with Escape after $play s
        deadline=$((SECONDS + play))
        play=-1
      elif [ "$play" -eq 0 ] && shows "$main" title "$dir/shot.png"; then
        press_keys "$main" Escape
        break
      fi
    fi
    sleep 0.2
  done
  status=killed
  if wait_exit "$GAME_PID" "$seconds"; then
    status=$EXIT_STATUS
  else
    kill -9 "$(game_pid)" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    status="hung, killed after $((SECONDS - began)) s"
  fi
  GAME_PID=
  peak=$(grep -E '^[0-9]+$' "$dir/peak" 2>/dev/null | tail -n 1 || true)
  rows+=("$name | $status | $( (grep -v '^Command' "$dir/err.log" || true) | head -c 300 | paste -sd ';' -) | ${peak:+$((peak / 1024)) MiB} | $((SECONDS - began)) s")
}

run_case everything-there plain
run_case image-fifo fifo_sheet
run_case ban-fifo fifo ban.wav
run_case icon-fifo fifo icon-32.bmp
run_case demo-fifo fifo_demo
run_case image-8192-squared-run-length huge_sheet
run_case ban-100-hz slow_sound
run_case stray-empty-res stray_res
run_case software-under-2400000-KiB software_limited 2400000
run_case software-under-61500-KiB software_limited 61500

echo "-- case | exit status | the game's standard error | peak RSS | time"
printf '%s\n' "${rows[@]}"
