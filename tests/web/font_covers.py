#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's font holds every character the game can draw, and bears no name of the font
it was cut from (the IPA Font License's condition for a derived font).

    font_covers.py BUILD_WEB_DIR REPLAY_TOOL

What the game can draw: every text the replay tool sees drawn in a whole recorded game
(docs/demo.txt: the title, play, the game-over screen and its count), every digit (the count
may be any number), and the texts game_texts.py reads from the code (the dialog, the
messages). Runs under Debian's Python, whose module fonttools is.
"""
import json
import pathlib
import subprocess
import sys

from fontTools.ttLib import TTFont

sys.dont_write_bytecode = True  # nothing written into the source tree
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "web"))
import game_texts  # noqa: E402

FONT = "fonts/nakrulen-gothic.ttf"
ORIGINAL_NAMES = ("IPA",)


def drawn_in_a_game(replay):
    trace = subprocess.run([replay, "--input", str(ROOT / "docs" / "demo.txt"), "--draws",
                            "--trace", "-", "--dir", str(ROOT)],
                           check=True, capture_output=True, text=True).stdout
    chars = set()
    for line in trace.splitlines():
        for draw in json.loads(line).get("draws", []):
            if draw[0] == "t":
                chars.update(draw[5])
    return chars


def main(argv):
    if len(argv) != 3:
        print("usage: font_covers.py BUILD_WEB_DIR REPLAY_TOOL", file=sys.stderr)
        return 2
    font = TTFont(pathlib.Path(argv[1]) / FONT)
    mapped = set(chr(code) for code in font.getBestCmap())
    checks = []
    drawn = drawn_in_a_game(argv[2])
    # A game that draws no Japanese text would prove nothing.
    checks.append(("a recorded game draws Japanese texts", any(ord(c) > 0x7F for c in drawn), ""))
    for what, chars in (("every character a recorded game draws", drawn),
                        ("every digit", set("0123456789")),
                        ("every character of the code's texts",
                         set(game_texts.characters(game_texts.game_sources(ROOT))))):
        missing = "".join(sorted(chars - mapped))
        checks.append((f"the font holds {what}", not missing, f"missing {missing!r}"))
    names = [record.toUnicode() for record in font["name"].names if record.nameID in (1, 3, 4, 6)]
    named = [name for name in names if any(original in name for original in ORIGINAL_NAMES)]
    checks.append(("the font has a name of its own", names and not named, f"names {named}"))
    failed = 0
    for what, ok, detail in checks:
        print(f"ok   {what}" if ok else f"FAIL {what}: {detail}")
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
