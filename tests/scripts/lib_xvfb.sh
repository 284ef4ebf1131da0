# Shared pieces of the tests that run the real game under Xvfb with real key events.
# Sourced; expects set -euo pipefail in the caller.

# In a sanitizer build the real game still runs with every check but the leak report at
# exit: the system's GL driver, loaded for the window, leaks a little when it is unloaded,
# and an unloaded library's stacks cannot be matched by a suppression. The game's own code
# is leak-checked by the unit and replay tests, which run it all on the memory platform.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The game's two window titles.
dialog_title="画面モードを選んで下さい"
main_title=" - Nakrulen - "

# Starts Xvfb on a free display number and exports DISPLAY; stopped by stop_xvfb. Xvfb
# picks the number itself (-displayfd) and tells it once it takes connections, so neither
# another X server on the machine nor a test starting one at the same time can be taken
# for ours.
start_xvfb() {
  local size=${1:-1280x1024x24} number_file tries
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$number_file" \
       </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  for tries in $(seq 1 200); do
    if [ -s "$number_file" ]; then
      export DISPLAY=":$(tr -dc 0-9 <"$number_file")"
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
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  return 0
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Prints the ids of the visible windows whose name is exactly $1. (xdotool's own name
# search does not match UTF-8 titles, so the names are compared here.)
find_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
  return 0
}

# Waits up to $2 seconds (default 10) for a visible window named exactly $1; prints its id.
wait_window() {
  local name=$1 seconds=${2:-10} id
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    id=$(find_windows "$name" | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Width and height of a window's client area: "W H".
window_size() {
  xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

# Absolute position of a window's client area: "X Y".
window_position() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}

# Gives the window the keyboard focus and presses the keys (real XTEST key events).
press_keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  xdotool key --delay 60 "$@"
}

# Holds a key down for $3 seconds in window $1: long enough for the game's polls to see.
hold_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool keydown "$2"
  sleep "$3"
  xdotool keyup "$2"
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end and leaves its exit
# status in EXIT_STATUS; fails when it is still running. Call it directly, not in $(...).
wait_exit() {
  local pid=$1 seconds=${2:-5}
  local ticks=$((seconds * 20))
  while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" | cut -c1)" != "Z" ]; do
    ticks=$((ticks - 1))
    [ "$ticks" -le 0 ] && return 1
    sleep 0.05
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
  return 0
}

# Screenshot of a window (or the root window) as a PNG.
screenshot() {
  import -window "$1" "$2"
}

# Mean value (0..1) of one channel of a region: image, geometry WxH+X+Y, channel (red,
# green, blue, gray).
region_mean() {
  convert "$1" -crop "$2" +repage -colorspace sRGB -channel "${3^}" -separate -format '%[fx:mean]' info:
}
