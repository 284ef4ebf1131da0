#!/usr/bin/env bash
# Installs the game into a temporary prefix (with a space in its name) and checks every
# installed file: the binary, the data, the menu entry (desktop-file-validate), the icons
# and the manual page. Then moves the prefix elsewhere and starts the installed game from /
# under Xvfb: the dialog, Return, the title with the sprite sheet loaded, Escape, exit 0.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh

make_work

prefix="$work/prefix with space"
echo "-- install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

expected=(
  games/nakrulen
  share/applications/nakrulen.desktop
  share/icons/hicolor/16x16/apps/nakrulen.png
  share/icons/hicolor/32x32/apps/nakrulen.png
  share/man/man6/nakrulen.6
  share/nakrulen/res/image.bmp
  share/nakrulen/res/piko.wav share/nakrulen/res/ban.wav share/nakrulen/res/syu.wav
  share/nakrulen/res/gogo.wav share/nakrulen/res/ga.wav
  share/nakrulen/res/icon-16.bmp share/nakrulen/res/icon-32.bmp
  share/nakrulen/res/icon-16.png share/nakrulen/res/icon-32.png share/nakrulen/res/icon.ico
)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "installed files differ from the expected ones:"$'\n'"$actual"

[ -x "$prefix/games/nakrulen" ] || fail "the installed game is not executable"
cmp -s "$prefix/games/nakrulen" "$build/nakrulen" || fail "the installed game is not the built one"
for file in image.bmp piko.wav ban.wav syu.wav gogo.wav ga.wav icon-16.bmp icon-32.bmp \
            icon-16.png icon-32.png icon.ico; do
  cmp -s "$prefix/share/nakrulen/res/$file" "res/$file" || fail "res/$file installed wrong"
done
for size in 16 32; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/nakrulen.png"
  cmp -s "$icon" "res/icon-$size.png" || fail "the ${size}px icon is not res/icon-$size.png"
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] ||
    fail "the ${size}px icon is not a ${size}x$size PNG"
done
cmp -s "$prefix/share/man/man6/nakrulen.6" dist/nakrulen.6 || fail "the manual page installed wrong"
groff -k -man -Tutf8 -ww -P-cbou "$prefix/share/man/man6/nakrulen.6" >"$work/man.txt" 2>"$work/man.err"
[ ! -s "$work/man.err" ] || fail "the manual page does not format cleanly: $(cat "$work/man.err")"
for section in NAME SYNOPSIS OPTIONS --low-cpu --record --play-demo CONTROLS Gamepad FILES ENVIRONMENT SDL_VIDEODRIVER \
               SDL_AUDIODRIVER SDL_RENDER_DRIVER; do
  grep -q -e "$section" "$work/man.txt" || fail "the manual page has no $section"
done

entry="$prefix/share/applications/nakrulen.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"
desktop-file-validate dist/nakrulen.desktop || fail "desktop-file-validate rejects dist/nakrulen.desktop"
for line in "Type=Application" "Name=Nakrulen" "Name[ja]=ナクルレン" "Icon=nakrulen" \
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
