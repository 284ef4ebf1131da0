# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The shared prologue of the scripts that run the real game under Xvfb with real key events:
# the scratch folder and the clean-up at exit, the X server, the game's windows and keys,
# screenshots and what they show, and the waits for the game's states. Sourced by scripts
# that run with set -euo pipefail.
#
# Nothing here waits for a fixed time that assumes the game's pace: a script waits for the
# state it needs (a window, the title, its prompt, play, the game-over screen) by polling,
# with a generous time limit (a slow or loaded machine only takes longer), and fails with a
# message that says what it saw last.

lib_xvfb_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Sanitizer builds: the leaks of the system's libraries are not ours. (Those of a library
# unloaded before the end cannot be named, but the game keeps every library it loads mapped
# in such a build: tests/support/keep_libraries_mapped.cpp.)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$lib_xvfb_dir/../lsan.supp:print_suppressions=0}

# The game's two window titles (read by the scripts that source this file).
# shellcheck disable=SC2034  # used by the sourcing scripts, which shellcheck sees apart
dialog_title="画面モードを選んで下さい"
# shellcheck disable=SC2034  # as above
main_title=" - Nakrulen - "

# How long, in seconds, a state that comes at the game's own pace may take to come: far
# beyond the second or two it takes on an idle machine.
patience=60

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---- The scratch folder, the processes and the clean-up -----------------------------------

# The game's process while it runs (the scripts start it and set this), and other processes
# of the script that must not outlive it.
GAME_PID=
helper_pids=()

# Makes the scratch folder $work and sees to it that, however the script ends, the game and
# the helpers are ended, Xvfb is stopped and the folder removed (KEEP_WORK=1 keeps it and
# says where).
make_work() {
  work=$(mktemp -d)
  trap clean_up EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

clean_up() {
  local pid
  for pid in "$GAME_PID" "${helper_pids[@]}"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  stop_xvfb
  if [ -z "${work:-}" ]; then
    return 0
  elif [ -n "${KEEP_WORK:-}" ]; then
    echo "kept $work"
  else
    rm -rf "$work"
  fi
}

# Whether process $1 (a child of this shell) is still running, not yet a zombie.
process_running() {
  kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != "Z" ]
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end and leaves its exit
# status in EXIT_STATUS; fails when it is still running. Call it directly, not in $(...).
# shellcheck disable=SC2034  # EXIT_STATUS is read by the sourcing scripts
wait_exit() {
  local pid=$1 seconds=${2:-5}
  local ticks=$((seconds * 20))
  while process_running "$pid"; do
    ticks=$((ticks - 1))
    [ "$ticks" -gt 0 ] || return 1
    sleep 0.05
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# Waits up to $1 seconds for the game ($GAME_PID) to end; its status is then in EXIT_STATUS
# and GAME_PID is empty again.
wait_game_end() {
  wait_exit "$GAME_PID" "$1" || return 1
  GAME_PID=
}

# Runs COMMAND... every tenth of a second until it succeeds, for at most $1 seconds. Fails
# when the time runs out, or at once when the game ($GAME_PID, when set) has ended.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ -n "$GAME_PID" ] && ! process_running "$GAME_PID"; then
      seen="${seen:+$seen; }the game has ended"
      return 1
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# ---- The X server -------------------------------------------------------------------------

# Starts Xvfb on a free display number and exports DISPLAY; stopped by stop_xvfb. Xvfb
# picks the number itself (-displayfd) and tells it once it takes connections, so neither
# another X server on the machine nor a test starting one at the same time can be taken
# for ours.
start_xvfb() {
  local size=${1:-1280x1024x24} number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$number_file" \
       </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    if [ -s "$number_file" ]; then
      DISPLAY=":$(tr -dc 0-9 <"$number_file")"
      export DISPLAY
      rm -f "$number_file"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  stop_xvfb
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null; then
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  XVFB_PID=
}

# ---- Windows and keys ---------------------------------------------------------------------

# Prints the ids of the visible windows whose name is exactly $1. (xdotool's own name
# search does not match UTF-8 titles, so the names are compared here.)
find_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then echo "$id"; fi
  done
}

# Leaves in $found the first visible window named exactly $1.
window_found() {
  found=$(find_windows "$1" | head -n 1)
  [ -n "$found" ]
}

# Waits up to $2 seconds (default: $patience) for a visible window named exactly $1; prints
# its id.
wait_window() {
  local found
  wait_until "${2:-$patience}" window_found "$1" || return 1
  echo "$found"
}

# What the screen shows, for a failure message: the names of the visible windows, and
# whether the game still runs.
on_show() {
  local id names=
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    names+="${names:+, }\"$(xdotool getwindowname "$id" 2>/dev/null)\""
  done
  echo "windows ${names:-none}; $(game_state)"
}

game_state() {
  if [ -z "$GAME_PID" ]; then
    echo "no game started"
  elif process_running "$GAME_PID"; then
    echo "the game runs"
  else
    echo "the game has ended"
  fi
}

# Answers the screen-mode dialog with Return (START in window mode) and waits for the main
# window, whose id it leaves in $main. $1 says whose game it is, for a failure (which says
# what is on show).
# shellcheck disable=SC2034  # main is read by the sourcing scripts
start_from_dialog() {
  local dialog
  dialog=$(wait_window "$dialog_title") || fail "$1: no screen-mode dialog ($(on_show))"
  press_keys "$dialog" Return
  main=$(wait_window "$main_title") || fail "$1: no main window after START ($(on_show))"
}

# Width and height of a window's client area: "W H".
window_size() {
  xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

# Absolute position of a window's client area: "X Y".
window_position() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}

# Gives window $1 the keyboard focus, as a player's click would (without a window manager
# nothing else does; the game only runs while it is the active application).
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# Gives the window the keyboard focus and presses the keys (real XTEST key events).
press_keys() {
  local id=$1
  shift
  focus "$id"
  xdotool key --delay 60 "$@"
}

# Holds key $2 down in window $1 until COMMAND... (from $3 on) succeeds, for at most
# $patience seconds: until the game shows that it has seen the key, however long its next
# step takes to come. Fails when it never does.
hold_key_until() {
  local window=$1 key=$2 status=0
  shift 2
  focus "$window"
  xdotool keydown "$key"
  wait_until "$patience" "$@" || status=$?
  xdotool keyup "$key"
  return "$status"
}

# ---- Screenshots and what they show -------------------------------------------------------

# Screenshot of a window (or the root window) as a PNG. (Given the id of a window that has
# gone, import waits, the server grabbed, for a click on another one: hence the time limit.)
screenshot() {
  timeout 20 import -window "$1" "$2"
}

# Mean value (0..1) of one channel of a region: image, geometry WxH+X+Y, channel (red,
# green, blue, gray).
region_mean() {
  convert "$1" -crop "$2" +repage -colorspace sRGB -channel "${3^}" -separate -format '%[fx:mean]' info:
}

# The ImageMagick options that make the pixels within fuzz $1 (e.g. 1%) of one of the
# colours $2... (e.g. 'rgb(0,50,255)') white and every other pixel black.
colour_mask() {
  local fuzz=$1 colour
  shift
  printf '%s\n' -alpha set -fuzz "$fuzz"
  for colour in "$@"; do printf '%s\n' -transparent "$colour"; done
  printf '%s\n' -alpha extract -negate
}

# Number of pixels of region $2 (WxH+X+Y) of image $1 within fuzz $3 of one of the colours
# $4....
count_colour() {
  local image=$1 geometry=$2 mask
  shift 2
  mapfile -t mask < <(colour_mask "$@")
  convert "$image" -crop "$geometry" +repage "${mask[@]}" -format '%[fx:round(mean*w*h)]' info:
}

# The box around the pixels of image $1 within fuzz $2 of one of the colours $3...: WxH+X+Y
# (0x0 when there are none).
colour_box() {
  local image=$1 mask
  shift
  mapfile -t mask < <(colour_mask "$@")
  convert "$image" "${mask[@]}" -format '%@' info: 2>/dev/null
}

# Number of pixels in which two pictures differ ($3... are more options of compare, such
# as -fuzz 8%).
pixels_apart() {
  local difference
  difference=$(compare -metric AE "${@:3}" "$1" "$2" null: 2>&1 || true)
  echo "${difference%% *}"
}

# The game's states as its window shows them. Each is_STATE IMAGE holds when the screenshot
# shows that state and leaves in $seen what it measured, for a failure message. The probes
# are where nothing else is drawn in that state: the sea beside the title picture (x 20..60,
# y 240..280), the band of the prompt below the picture (y 360..400), the open water of play
# (y 60..360, clear of the surface and the floor).

# Any picture at all: the window can be shot.
is_frame() {
  seen="a picture"
}

# The title, faded in from black: the sea under the white veil (water 0,50,255 seen through
# alpha 100 of white).
is_title() {
  local red blue
  red=$(region_mean "$1" 40x40+20+240 red)
  blue=$(region_mean "$1" 40x40+20+240 blue)
  seen="the veiled sea's red $red, blue $blue"
  awk -v r="$red" -v b="$blue" 'BEGIN { exit !(r > 0.33 && r < 0.47 && b > 0.95) }'
}

# The title's prompt ("スペースキーを押してね", white below the picture): up once the
# picture has faded in; only then does Space start a game, and it goes when it does.
is_title_prompt() {
  is_title "$1" || return 1
  local white
  white=$(count_colour "$1" 512x40+128+360 8% white)
  seen+=", $white white pixels of the prompt"
  [ "$white" -gt 600 ]
}

# Anything but the title's prompt (Space has been taken), on a screenshot that was made.
is_not_title_prompt() {
  ! is_title_prompt "$1"
}

# Play: the open water (0, 50, 255), neither veiled nor darkened, over most of the field.
is_play() {
  local water
  water=$(count_colour "$1" 640x300+0+60 1% 'rgb(0,50,255)')
  seen="$water of 192000 pixels open water"
  [ "$water" -gt 96000 ]
}

# The game-over screen: black where the sea was, the red "GAMEOVER" line in its place.
is_game_over() {
  local blue red
  blue=$(region_mean "$1" 640x480+0+0 blue)
  red=$(region_mean "$1" 320x48+160+192 red)
  seen="blue $blue over the screen, red $red on the GAMEOVER line"
  awk -v b="$blue" -v r="$red" 'BEGIN { exit !(b < 0.02 && r > 0.05) }'
}

# Whether window $1 shows state $2 now (frame, title, title_prompt, not_title_prompt, play,
# game_over); the screenshot is left in $3.
shows() {
  if ! screenshot "$1" "$3" 2>/dev/null; then
    seen="no screenshot of the window"
    return 1
  fi
  "is_$2" "$3"
}

# Waits up to $4 seconds (default: $patience) for window $1 to show state $2, leaving the
# screenshot that shows it in $3; fails the script, saying what it saw last, when it does
# not come ($5, when given, says whose game it is).
await_state() {
  local window=$1 state=$2 shot=$3 seconds=${4:-$patience}
  seen=
  wait_until "$seconds" shows "$window" "$state" "$shot" ||
    fail "${5:+$5: }no ${state//_/ } in the game's window within $seconds s" \
         "(last seen: ${seen:-nothing})"
}

# Whether window $1 shows a frame other than screenshot $2 now; the new one is left in $3.
shows_new_frame() {
  if ! screenshot "$1" "$3" 2>/dev/null; then
    seen="no screenshot of the window"
    return 1
  fi
  [ "$(pixels_apart "$2" "$3")" != "0" ]
}

# Starts a game from the title in window $1: waits for the prompt, holds Space until the
# game has taken it (the prompt goes as the title fades out), then waits for play, whose
# first screenshot it leaves in $2.
start_play() {
  await_state "$1" title_prompt "$2"
  seen=
  hold_key_until "$1" space shows "$1" not_title_prompt "$2" ||
    fail "Space on the title's prompt did not start a game (last seen: ${seen:-nothing})"
  await_state "$1" play "$2"
}
