#!/usr/bin/env bash
# The real game where parts of the machine are missing or its files are bad: no display, no
# audio device, no Japanese font, no res/ folder, and each resource file replaced by an empty
# file, a truncated one and random bytes (in a copy of res/, never the repository's). Each
# case runs the real binary under Xvfb (except where there is no display to drive): the
# screen-mode dialog is answered with Return; a message box (a bad sprite sheet) must come up
# with the keyboard focus and its text drawn, close on one Return and hand the focus back to
# the game; the game runs for two seconds and must keep drawing new frames, then Escape. Every
# case must end with its exit status and exactly its own "nakrulen:" lines on standard error,
# and no signal or sanitizer report. The replay tool, run in the same folder, shows which texture
# and sound slots stayed empty.
# Usage: bash tests/scripts/hostile_env.sh BUILD_DIR   (from the source root)
set -euo pipefail
build=$(cd "${1:?usage: hostile_env.sh BUILD_DIR}" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh
source=$PWD
game=$build/nakrulen
replay=$build/nakrulen-replay
[ -x "$game" ] && [ -x "$replay" ] || { echo "build nakrulen and nakrulen-replay first" >&2; exit 2; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source/tests/lsan.supp:print_suppressions=0}

resources=(image.bmp piko.wav ban.wav syu.wav gogo.wav ga.wav)

# The lines the game may write, by a short name used in the table below.
declare -A said=(
  [display]="nakrulen: no display found (SDL: "
  [hal]="nakrulen: Error: HALモードでDIRECT3Dデバイスを作成できません REFモードで再試行します"
  [device]="nakrulen: Error: DIRECT3Dデバイスの作成に失敗しました"
  [audio]="nakrulen: no audio device (SDL: "
  [dialogfont]="nakrulen: no Japanese font found for the screen-mode dialog; install one"
  [font]="nakrulen: no Japanese font found; install fonts-ipafont-gothic"
  [nores]="nakrulen: no res/ folder in the working directory; start the game from its folder"
  [sheet]="nakrulen: res/image.bmp"
)

# Deterministic bytes that are no file format: $1 bytes from seed $2.
random_bytes() {
  local size=$1 escapes="" byte i
  RANDOM=$2
  for ((i = 0; i < size; i++)); do
    printf -v byte '\\x%02x' $((RANDOM % 256))
    escapes+=$byte
  done
  printf "$escapes"
}

# ---- Set-ups: each changes the case's folder ($dir), environment ($envs), unset variables
# ($unsets), binary ($bin), whether a display can be driven ($gui) and what the replay tool
# must find loaded ($loaded: texture, then the five sounds, 1 loaded / 0 empty).
plain() { :; }
no_display() {
  unsets+=(DISPLAY WAYLAND_DISPLAY)
  gui=0
}
alsa_no_card() {
  : >"$dir/asound.conf"  # ALSA then knows no device at all, whatever the machine has
  envs+=(SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$dir/asound.conf")
}
no_such_audio_driver() { envs+=(SDL_AUDIODRIVER=no-such-driver); }
no_font() {
  printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n' \
    >"$dir/fonts.conf"
  envs+=(FONTCONFIG_FILE="$dir/fonts.conf")
}
no_res() {
  rm -rf "$dir/res"
  # A copy of the binary with no res/ beside it, so the data folder cannot be found at all.
  mkdir -p "$work/bin"
  cp "$game" "$work/bin/nakrulen"
  bin=$work/bin/nakrulen
  loaded="0 0 0 0 0 0"
}
spoil() {  # spoil FILE zero|truncated|random
  local file=$dir/res/$1 size index
  size=$(stat -c %s "$file")
  case $2 in
    zero) : >"$file" ;;
    truncated) head -c $((size / 2)) "$source/res/$1" >"$file" ;;
    random) random_bytes 4096 "$((${#1} * 97 + size % 1000))" >"$file" ;;
  esac
  for index in "${!resources[@]}"; do [ "${resources[$index]}" = "$1" ] && break; done
  local flags=(1 1 1 1 1 1)
  flags[$index]=0
  loaded="${flags[*]}"
}

# The id of a visible message box of process $1 with an empty caption (a dialog window with
# no name).
message_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] || continue
    [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$1" ] || continue
    if [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_DIALOG* ]]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Waits up to $2 tenths of a second for window $1 to have the keyboard focus.
wait_focus() {
  local tries
  for tries in $(seq 1 "$2"); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

summary=()
run_case() {  # run_case NAME SETUP... | EXPECTED-SAID | STATUS
  local name=$1 expected=$2 status=$3
  shift 3
  dir=$work/$name
  mkdir -p "$dir/res"
  for file in "${resources[@]}"; do cp "$source/res/$file" "$dir/res/"; done
  envs=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw")
  unsets=()
  bin=$game
  gui=1
  loaded="1 1 1 1 1 1"
  "$@"
  if [ "$name" = "res-missing" ]; then
    local prefix
    prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
    if [ -n "$prefix" ] && [ -d "$prefix/share/nakrulen/res" ]; then
      echo "-- $name: left out, an installed game's data is in $prefix/share/nakrulen"
      return 0
    fi
    mkdir -p "$dir/empty"
    dir=$dir/empty
  fi
  echo "-- $name"

  local command=(env)
  for variable in "${unsets[@]}"; do command+=(-u "$variable"); done
  command+=("${envs[@]}" "$bin")
  (cd "$dir" && exec "${command[@]}") >"$dir/out.log" 2>"$dir/err.log" &
  pid=$!
  local box="" ended=0
  if [ "$gui" = 1 ]; then
    local dialog main
    dialog=$(wait_window "$dialog_title" 30) || fail "$name: no screen-mode dialog"
    press_keys "$dialog" Return
    if [[ ";$expected;" == *";sheet;"* ]]; then
      for _ in $(seq 1 200); do box=$(message_box "$pid") && break; sleep 0.1; done
      [ -n "$box" ] || fail "$name: no message box for the sprite sheet"
      # A player just presses Return: the box has the keyboard focus of its own.
      wait_focus "$box" 50 || fail "$name: the message box did not take the keyboard focus"
      # Drawn (mostly its face colour), it shows ink in the band above its button: the text.
      local drawn=0 ink=1
      for _ in $(seq 1 20); do
        screenshot "$box" "$dir/box.png"
        if awk -v v="$(region_mean "$dir/box.png" "$(window_size "$box" | tr ' ' x)+0+0" gray)" \
          'BEGIN {exit !(v > 0.6)}'; then
          drawn=1
          break
        fi
        sleep 0.1
      done
      [ "$drawn" = 1 ] || fail "$name: the message box is not drawn"
      ink=$(convert "$dir/box.png" -gravity north -crop 100%x40%+0+0 +repage -colorspace gray \
        -format '%[fx:minima]' info:)
      awk -v v="$ink" 'BEGIN {exit !(v < 0.25)}' || fail "$name: the message box shows no text"
      xdotool key Return
      for _ in $(seq 1 50); do message_box "$pid" >/dev/null || break; sleep 0.1; done
      ! message_box "$pid" >/dev/null || fail "$name: the message box did not close on Return"
    fi
    main=$(wait_window "$main_title" 30) || fail "$name: no main window"
    if [ -n "$box" ]; then
      wait_focus "$main" 50 || fail "$name: the box did not give the focus back to the game"
    fi
    # The game only runs while it is the active application: focus on it, as a player's
    # click would give it (without a window manager nothing else does).
    xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
    sleep 1
    screenshot "$main" "$dir/first.png"
    sleep 0.5
    screenshot "$main" "$dir/second.png"
    local difference
    difference=$(compare -metric AE "$dir/first.png" "$dir/second.png" null: 2>&1 || true)
    [ "${difference%% *}" != "0" ] || fail "$name: the window shows no new frames"
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$name: the game ended on its own"
    press_keys "$main" Escape
  fi
  wait_exit "$pid" 30 || fail "$name: the game did not end"
  pid=

  # Exit status, no crash, no sanitizer, exactly the expected lines of the game.
  [ "$EXIT_STATUS" = "$status" ] ||
    { cat "$dir/err.log" >&2; fail "$name: exit status $EXIT_STATUS, not $status"; }
  if grep -E 'Sanitizer|runtime error:|^==[0-9]+==|Segmentation|Aborted' "$dir/err.log" >&2; then
    fail "$name: a sanitizer or crash report on stderr"
  fi
  local lines=() key
  if [ -n "$expected" ]; then
    IFS=';' read -r -a keys <<<"$expected"
    for key in "${keys[@]}"; do lines+=("${said[$key]}"); done
  fi
  local got=() line i
  mapfile -t got < <(grep '^nakrulen: ' "$dir/err.log" || true)
  [ "${#got[@]}" -eq "${#lines[@]}" ] ||
    { cat "$dir/err.log" >&2; fail "$name: ${#got[@]} lines of the game on stderr, not ${#lines[@]}"; }
  for i in "${!lines[@]}"; do
    [[ ${got[$i]} == "${lines[$i]}"* ]] || fail "$name: line $((i + 1)) is '${got[$i]}', not '${lines[$i]}...'"
  done

  # Which slots stayed empty: the replay tool's start-up line from the same folder.
  if [ "$gui" = 1 ]; then
    local flags=($loaded) sounds="" expected_line
    for i in 1 2 3 4 5; do sounds+=$([ "${flags[$i]}" = 1 ] && echo true || echo false),; done
    expected_line="{\"loaded\":{\"texture\":$([ "${flags[0]}" = 1 ] && echo true || echo false),"
    expected_line+="\"sounds\":[${sounds}false,false,false,false,false,false,false,false,false,false,false],"
    expected_line+="\"fonts\":[true,true,true]}}"
    (cd "$dir" && "$replay" --dir . --steps 120 --trace - 2>/dev/null) >"$dir/trace.jsonl" ||
      fail "$name: the replay tool failed in the case's folder"
    [ "$(head -n 1 "$dir/trace.jsonl")" = "$expected_line" ] ||
      fail "$name: loaded $(head -n 1 "$dir/trace.jsonl"), not $expected_line"
  fi
  summary+=("$name | $EXIT_STATUS | $( (grep '^nakrulen: ' "$dir/err.log" || true) | paste -sd ';' -)")
}

start_xvfb 1280x1024x24

# case | expected lines (names of `said`, in order) | exit status | set-up
mapfile -t cases <<'EOF'
everything-there||0|plain
no-display|display;hal;device|0|no_display
no-audio-alsa-without-card|audio|0|alsa_no_card
no-audio-unknown-driver|audio|0|no_such_audio_driver
no-japanese-font|dialogfont;font|0|no_font
res-missing|nores;sheet|0|no_res
image-zero-bytes|sheet|0|spoil image.bmp zero
image-truncated|sheet|0|spoil image.bmp truncated
image-random|sheet|0|spoil image.bmp random
piko-zero-bytes||0|spoil piko.wav zero
piko-truncated||0|spoil piko.wav truncated
piko-random||0|spoil piko.wav random
ban-zero-bytes||0|spoil ban.wav zero
ban-truncated||0|spoil ban.wav truncated
ban-random||0|spoil ban.wav random
syu-zero-bytes||0|spoil syu.wav zero
syu-truncated||0|spoil syu.wav truncated
syu-random||0|spoil syu.wav random
gogo-zero-bytes||0|spoil gogo.wav zero
gogo-truncated||0|spoil gogo.wav truncated
gogo-random||0|spoil gogo.wav random
ga-zero-bytes||0|spoil ga.wav zero
ga-truncated||0|spoil ga.wav truncated
ga-random||0|spoil ga.wav random
EOF
for row in "${cases[@]}"; do
  IFS='|' read -r name expected status setup <<<"$row"
  # shellcheck disable=SC2086
  run_case "$name" "$expected" "$status" $setup
done

echo "-- summary: case | exit status | the game's lines on stderr"
printf '%s\n' "${summary[@]}"
echo "hostile environments passed"
