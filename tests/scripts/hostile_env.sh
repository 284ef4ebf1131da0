#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game where parts of the machine are missing or its files are bad: no display, no
# audio device, no Japanese font, no res/ folder, an empty res/ folder in the working
# directory, each resource file replaced by an empty file, a truncated one and random bytes,
# the sprite sheet, a sound and the icon by a FIFO that nobody writes to, the sprite sheet by
# a run-length one of a kilobyte that declares 8192 x 8192 texels, and a sound by a valid one
# at 100 Hz, which would take 2 GB to convert (in a copy of res/, never the repository's). Each
# case runs the real binary under Xvfb (except where there is no display to drive): the
# screen-mode dialog is answered with Return; a message box (a bad sprite sheet) must come up
# with the keyboard focus and its text drawn, close on one Return and hand the focus back to
# the game; the game must keep drawing new frames and come to its title, then Escape. Every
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
if [ ! -x "$game" ] || [ ! -x "$replay" ]; then
  echo "build nakrulen and nakrulen-replay first" >&2
  exit 2
fi

make_work

resources=(image.bmp piko.wav ban.wav syu.wav gogo.wav ga.wav)

# The lines the game may write, by a short name used in the table below.
declare -A said=(
  [display]="nakrulen: no display found (SDL: "
  [hal]="nakrulen: Error: HALモードでDIRECT3Dデバイスを作成できません REFモードで再試行します"
  [device]="nakrulen: Error: DIRECT3Dデバイスの作成に失敗しました"
  [audio]="nakrulen: no audio device (SDL: "
  [dialogfont]="nakrulen: no Japanese font found for the screen-mode dialog; install one"
  [font]="nakrulen: no Japanese font found; install fonts-ipafont-gothic"
  [nores]="nakrulen: no res/image.bmp in the working directory, nor where the game is installed; start the game from its folder"
  [sheet]="nakrulen: res/image.bmp"
  [longsound]="nakrulen: a sound of 3040 s at 100 Hz would take "
)

# Deterministic bytes that are no file format: $1 bytes from seed $2.
random_bytes() {
  local size=$1 escapes="" byte i
  RANDOM=$2
  for ((i = 0; i < size; i++)); do
    printf -v byte '\\x%02x' $((RANDOM % 256))
    escapes+=$byte
  done
  printf '%b' "$escapes"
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
# A copy of the binary with no res/ beside it, so that no other data folder can be found.
lone_binary() {
  mkdir -p "$work/bin"
  cp "$game" "$work/bin/nakrulen"
  bin=$work/bin/nakrulen
}
no_res() {
  rm -rf "$dir/res"
  lone_binary
  loaded="0 0 0 0 0 0"
}
spoil() {  # spoil FILE zero|truncated|random
  local file=$dir/res/$1 size
  size=$(stat -c %s "$file")
  case $2 in
    zero) : >"$file" ;;
    truncated) head -c $((size / 2)) "$source/res/$1" >"$file" ;;
    random) random_bytes 4096 "$((${#1} * 97 + size % 1000))" >"$file" ;;
  esac
  leave_empty "$1"
}
# The slot of resource FILE (when it is one of them) must be found empty.
leave_empty() {
  local index flags=(1 1 1 1 1 1)
  for index in "${!resources[@]}"; do
    [ "${resources[$index]}" = "$1" ] && flags[index]=0
  done
  loaded="${flags[*]}"
}
fifo() {  # fifo FILE [SETUP]: a FIFO in its place, which nobody ever writes to; then SETUP
  rm -f "$dir/res/$1"
  mkfifo "$dir/res/$1"
  leave_empty "$1"
  # A folder whose sprite sheet is no regular file does not hold the game's data: the
  # game takes the data beside it (the replay tool the case's folder all the same).
  if [ -n "${2:-}" ]; then "$2"; fi
}
# The little-endian 32-bit number $1 as escapes of printf's %b.
le32() {
  printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}
huge_sheet() {  # an 8-bit run-length BMP of 8192 x 8192 texels whose data ends at once
  local header=$((14 + 40 + 1024))
  {
    printf '%b' "BM$(le32 $((header + 2)))$(le32 0)$(le32 "$header")"
    printf '%b' "$(le32 40)$(le32 8192)$(le32 8192)\x01\x00\x08\x00$(le32 1)$(le32 2)"
    printf '%b' "$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
    head -c 1024 /dev/zero  # the palette
    printf '\x00\x01'       # the end of the bitmap
  } >"$dir/res/image.bmp"
  leave_empty image.bmp
}
slow_sound() {  # slow_sound FILE: a valid WAV of 304000 bytes, 8-bit mono at 100 Hz
  {
    printf '%b' "RIFF$(le32 304036)WAVEfmt $(le32 16)\x01\x00\x01\x00$(le32 100)$(le32 100)"
    printf '%b' "\x01\x00\x08\x00data$(le32 304000)"
    head -c 304000 /dev/zero | tr '\0' '\200'
  } >"$dir/res/$1"
  # The replay tool's memory platform keeps samples as they are, so it loads this one.
}
stray_res() {  # the working directory has a res/ folder, but an empty one
  rm -f "$dir"/res/*
  # The game finds its data beside its executable; the replay tool reads the empty res/.
  loaded="0 0 0 0 0 0"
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

# Whether the game ($GAME_PID) shows a message box, whose id it leaves in $box; whether it
# shows none.
box_shown() {
  box=$(message_box "$GAME_PID")
}
no_box_shown() {
  ! message_box "$GAME_PID" >/dev/null
}

# Whether window $1 has the keyboard focus.
has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Whether message box $1 is drawn (mostly its face colour); the screenshot is left in $2.
box_drawn() {
  screenshot "$1" "$2" 2>/dev/null &&
    awk -v v="$(region_mean "$2" "$(window_size "$1" | tr ' ' x)+0+0" gray)" \
      'BEGIN {exit !(v > 0.6)}'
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
  GAME_PID=$!
  local box=""
  if [ "$gui" = 1 ]; then
    local dialog main
    dialog=$(wait_window "$dialog_title") || fail "$name: no screen-mode dialog"
    press_keys "$dialog" Return
    if [[ ";$expected;" == *";sheet;"* ]]; then
      wait_until "$patience" box_shown || fail "$name: no message box for the sprite sheet"
      # A player just presses Return: the box has the keyboard focus of its own.
      wait_until "$patience" has_focus "$box" ||
        fail "$name: the message box did not take the keyboard focus"
      # Drawn (mostly its face colour), it shows ink in the band above its button: the text.
      wait_until "$patience" box_drawn "$box" "$dir/box.png" ||
        fail "$name: the message box is not drawn"
      local ink
      ink=$(convert "$dir/box.png" -gravity north -crop 100%x40%+0+0 +repage -colorspace gray \
        -format '%[fx:minima]' info:)
      awk -v v="$ink" 'BEGIN {exit !(v < 0.25)}' || fail "$name: the message box shows no text"
      xdotool key Return
      wait_until "$patience" no_box_shown || fail "$name: the message box did not close on Return"
    fi
    main=$(wait_window "$main_title") || fail "$name: no main window"
    if [ -n "$box" ]; then
      wait_until "$patience" has_focus "$main" ||
        fail "$name: the box did not give the focus back to the game"
    fi
    focus "$main"
    # The title fades in from black, so a later frame differs from the first one taken; the
    # game goes on to its title (the veiled sea is drawn without the sprite sheet, the sound
    # or the fonts too) and is still running there.
    await_state "$main" frame "$dir/first.png" "$patience" "$name"
    wait_until "$patience" shows_new_frame "$main" "$dir/first.png" "$dir/second.png" ||
      fail "$name: the window shows no new frames"
    await_state "$main" title "$dir/title.png" "$patience" "$name"
    process_running "$GAME_PID" || fail "$name: the game ended on its own"
    press_keys "$main" Escape
  fi
  wait_game_end 30 || fail "$name: the game did not end"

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
  local got=() i
  mapfile -t got < <(grep '^nakrulen: ' "$dir/err.log" || true)
  [ "${#got[@]}" -eq "${#lines[@]}" ] ||
    { cat "$dir/err.log" >&2; fail "$name: ${#got[@]} lines of the game on stderr, not ${#lines[@]}"; }
  for i in "${!lines[@]}"; do
    [[ ${got[$i]} == "${lines[$i]}"* ]] || fail "$name: line $((i + 1)) is '${got[$i]}', not '${lines[$i]}...'"
  done

  # Which slots stayed empty: the replay tool's start-up line from the same folder.
  if [ "$gui" = 1 ]; then
    local flags sounds="" expected_line
    read -r -a flags <<<"$loaded"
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
image-fifo-nothing-else|nores;sheet|0|fifo image.bmp lone_binary
image-fifo-data-beside-the-game||0|fifo image.bmp
image-8192-squared-run-length|sheet|0|huge_sheet
ban-fifo||0|fifo ban.wav
icon-fifo||0|fifo icon-32.bmp
ban-100-hz|longsound|0|slow_sound ban.wav
stray-res-folder||0|stray_res
EOF
for row in "${cases[@]}"; do
  IFS='|' read -r name expected status setup <<<"$row"
  # shellcheck disable=SC2086
  run_case "$name" "$expected" "$status" $setup
done

echo "-- summary: case | exit status | the game's lines on stderr"
printf '%s\n' "${summary[@]}"
echo "hostile environments passed"
