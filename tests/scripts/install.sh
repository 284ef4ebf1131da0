#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the game into a temporary prefix (with a space in its name) and checks every
# installed file: the game and the replay tool, the data, the menu entry
# (desktop-file-validate), the icons, the AppStream metadata and the manual pages. Then
# moves the prefix elsewhere, renders a recording's last step with the installed replay
# tool from another folder, and starts the installed game from / under Xvfb: the dialog,
# Return, the title with the sprite sheet loaded, Escape, exit 0.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

make_work

prefix="$work/prefix with space"
echo "-- install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

id=io.github.nakrulen.Nakrulen
icon_sizes=(16 32 48 64 128 192 256 512)
expected=(
  games/nakrulen games/nakrulen-replay
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  share/man/man6/nakrulen.6 share/man/man6/nakrulen-replay.6
  share/nakrulen/res/image.bmp
  share/nakrulen/res/piko.wav share/nakrulen/res/ban.wav share/nakrulen/res/syu.wav
  share/nakrulen/res/gogo.wav share/nakrulen/res/ga.wav
  share/nakrulen/res/icon-16.bmp share/nakrulen/res/icon-32.bmp
  share/nakrulen/res/icon-16.png share/nakrulen/res/icon-32.png share/nakrulen/res/icon.ico
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "installed files differ from the expected ones:"$'\n'"$actual"

[ -x "$prefix/games/nakrulen" ] || fail "the installed game is not executable"
cmp -s "$prefix/games/nakrulen" "$build/nakrulen" || fail "the installed game is not the built one"
cmp -s "$prefix/games/nakrulen-replay" "$build/nakrulen-replay" ||
  fail "the installed replay tool is not the built one"
for file in image.bmp piko.wav ban.wav syu.wav gogo.wav ga.wav icon-16.bmp icon-32.bmp \
            icon-16.png icon-32.png icon.ico; do
  cmp -s "$prefix/share/nakrulen/res/$file" "res/$file" || fail "res/$file installed wrong"
done
for size in "${icon_sizes[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
  cmp -s "$icon" "res/icon-$size.png" || fail "the ${size}px icon is not res/icon-$size.png"
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] ||
    fail "the ${size}px icon is not a ${size}x$size PNG"
done
# Each manual page formats cleanly and has its sections and options.
declare -A man_sections=(
  [nakrulen]="NAME SYNOPSIS OPTIONS --low-cpu --record --play-demo --window --fullscreen
              CONTROLS Gamepad FILES ENVIRONMENT SDL_VIDEODRIVER SDL_AUDIODRIVER
              SDL_RENDER_DRIVER nakrulen-replay(6)"
  [nakrulen-replay]="NAME SYNOPSIS OPTIONS --seed --steps --input --dir --trace --draws --shot
                     INPUT EXAMPLES FILES nakrulen(6)"
)
for page in "${!man_sections[@]}"; do
  installed="$prefix/share/man/man6/$page.6"
  cmp -s "$installed" "dist/$page.6" || fail "the manual page $page.6 installed wrong"
  groff -k -man -Tutf8 -ww -P-cbou "$installed" >"$work/man.txt" 2>"$work/man.err"
  [ ! -s "$work/man.err" ] || fail "$page.6 does not format cleanly: $(cat "$work/man.err")"
  for section in ${man_sections[$page]}; do
    grep -q -e "$section" "$work/man.txt" || fail "the manual page $page.6 has no $section"
  done
done

cmp -s "$prefix/share/metainfo/$id.metainfo.xml" "dist/$id.metainfo.xml" ||
  fail "the AppStream metadata installed wrong"
entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"
for line in "Type=Application" "Name=Nakrulen" "Name[ja]=ナクルレン" "Icon=$id" \
            "Terminal=false" "Categories=Game;ArcadeGame;" \
            "Exec=\"$prefix/games/nakrulen\" --low-cpu"; do
  grep -qxF "$line" "$entry" || fail "the installed entry lacks: $line"
done
if ! grep -q "^Comment=." "$entry" || ! grep -q "^Comment\[ja\]=." "$entry"; then
  fail "the installed entry lacks its comments"
fi

# A prefix that has moved still finds its data (the configured one must not be there to
# help: with the default prefix, only when nothing was installed there).
moved="$work/moved prefix"
mv "$prefix" "$moved"
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -d "$configured/share/nakrulen/res" ]; then
  echo "note: $configured/share/nakrulen/res exists; the moved prefix is not checked alone"
fi

# The installed replay tool, run from a folder without res/, finds the moved prefix's data
# and renders the shipped demo's last step (the manual page's example): the game-over
# screen, the sprite sheet's pictures on it, not an empty frame.
mkdir "$work/elsewhere"
cp docs/demo.txt "$work/elsewhere/mygame.txt"
(
  cd "$work/elsewhere"
  last=$(awk '!/^#/ { step = $1 } END { print step }' mygame.txt)
  "$moved/games/nakrulen-replay" --input mygame.txt --shot "$last:last.bmp" --trace last.jsonl
) 2>"$work/replay.err" || fail "the installed replay tool failed: $(cat "$work/replay.err")"
[ ! -s "$work/replay.err" ] || fail "the installed replay tool said: $(cat "$work/replay.err")"
head -n 1 "$work/elsewhere/last.jsonl" | grep -q '^{"loaded":{"texture":true,"sounds":\[true,true,true,true,true,' ||
  fail "the installed replay tool did not load the installed data: $(head -c 200 "$work/elsewhere/last.jsonl")"
colours=$(convert "$work/elsewhere/last.bmp" -format '%k' info:)
[ "$colours" -gt 16 ] || fail "the last step's picture has only $colours colours"

start_xvfb 1280x1024x24
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
echo "-- the moved installation started from /"
(cd / && exec "$moved/games/nakrulen") >"$work/game.out" 2>"$work/game.err" &
GAME_PID=$!
start_from_dialog "the moved installation"

# The title picture (160 x 112 texels from (64, 64) of the sheet, drawn doubled at (160, 96)
# at alpha 250 once it has faded in): the screen must show the sheet's picture there, its
# black texels letting the veiled sea through. Without the sheet it shows sea only.
convert res/image.bmp -crop 160x112+64+64 +repage -filter point -resize 200% \
        -transparent black "$work/picture.png"
opaque=$(convert "$work/picture.png" -alpha extract -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$opaque" -gt 10000 ] || fail "the title picture has only $opaque opaque pixels"
# Whether screenshot $1 shows the picture (all but a fiftieth of its opaque pixels).
is_title_picture() {
  convert "$1" -crop 320x224+160+96 +repage "$work/area.png"
  convert "$work/area.png" "$work/picture.png" -composite "$work/expected.png"
  local differing
  differing=$(pixels_apart "$work/area.png" "$work/expected.png" -fuzz 8%)
  seen="$differing of $opaque pixels differ from the picture"
  [ "$differing" -lt $((opaque / 50)) ]
}
await_state "$main" title_picture "$work/shot.png"
# The veiled sea beside the picture: the backdrop from the sheet under a white veil.
sea=$(convert "$work/shot.png" -format '%[pixel:p{20,300}]' info:)
[[ "$sea" =~ ^srgba?\(([0-9]+),([0-9]+),([0-9]+) ]] || fail "cannot read the sea's colour: $sea"
r=${BASH_REMATCH[1]} g=${BASH_REMATCH[2]} b=${BASH_REMATCH[3]}
if [ $((r - 100)) -lt -6 ] || [ $((r - 100)) -gt 6 ] || [ $((g - 130)) -lt -6 ] ||
   [ $((g - 130)) -gt 6 ] || [ "$b" -lt 249 ]; then
  fail "the veiled sea at (20, 300) is $sea"
fi

press_keys "$main" Escape
wait_game_end 2 || fail "Escape did not end the game"
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after Escape"
if grep -q "res/" "$work/game.err"; then
  cat "$work/game.err" >&2
  fail "the game did not find its data"
fi
echo "install passed"
