#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Japanese font the page brings along: IPAGothic cut down to the characters the game
draws (game_texts.py finds them in the code), with fonttools' pyftsubset, under a name of
its own as the IPA Font License asks of a derived font.

    make_font.py SOURCE_ROOT FONT.ttf OUT_DIR

writes OUT_DIR/nakrulen-gothic.ttf, the characters it was made for
(nakrulen-gothic-chars.txt) and a note of how it was made, and how to put the original font
in its place (nakrulen-gothic-README.txt). Runs under Debian's Python, whose module fonttools
is (python3-fonttools).
"""
import pathlib
import shutil
import subprocess
import sys

from fontTools.ttLib import TTFont

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import game_texts  # noqa: E402

FONT_FILE = "nakrulen-gothic.ttf"
CHARS_FILE = "nakrulen-gothic-chars.txt"
NOTE_FILE = "nakrulen-gothic-README.txt"
FAMILY = "Nakrulen Gothic"
POSTSCRIPT = "NakrulenGothic"
# The names a subset keeps: copyright, family, style, unique id, full name, version,
# PostScript name, and the licence's description and address.
KEPT_NAMES = "0,1,2,3,4,5,6,13,14"

NOTE = """\
{font} is a derived font of IPAGothic (IPA Font License, Version 1.0: IPA_Font_License.txt
beside it, under whose terms it is licensed too). It holds only the glyphs of the characters
in {chars}, the ones the game draws, and has a name of its own. It was made with fonttools:

    pyftsubset ipag.ttf --text-file={chars} --name-IDs={names} --output-file={font}

and its names (family, full, unique and PostScript) then set to "{family}".

To use the original font instead, put IPAGothic's ipag.ttf (Debian: fonts-ipafont-gothic,
/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf) in this folder under the name {font}.
"""


def rename(path, version):
    font = TTFont(path)
    names = {1: FAMILY, 3: f"{FAMILY} {version}", 4: FAMILY, 6: POSTSCRIPT}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font.save(path)


def main(argv):
    if len(argv) != 4:
        print("usage: make_font.py SOURCE_ROOT FONT.ttf OUT_DIR", file=sys.stderr)
        return 2
    root, original, out = pathlib.Path(argv[1]), pathlib.Path(argv[2]), pathlib.Path(argv[3])
    try:
        text = game_texts.characters(game_texts.game_sources(root))
    except game_texts.TextError as error:
        print(f"make_font.py: {error}", file=sys.stderr)
        return 1
    subset = shutil.which("pyftsubset")
    if subset is None:
        print("make_font.py: no pyftsubset: install Debian's fonttools", file=sys.stderr)
        return 1
    out.mkdir(parents=True, exist_ok=True)
    (out / CHARS_FILE).write_text(text + "\n", encoding="utf-8")
    made = out / (FONT_FILE + ".tmp")
    subprocess.run([subset, str(original), f"--text-file={out / CHARS_FILE}",
                    f"--name-IDs={KEPT_NAMES}", f"--output-file={made}"], check=True)
    rename(made, TTFont(original)["name"].getDebugName(5) or "")
    made.replace(out / FONT_FILE)
    (out / NOTE_FILE).write_text(NOTE.format(font=FONT_FILE, chars=CHARS_FILE, names=KEPT_NAMES,
                                             family=FAMILY), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
