#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layering check on a small tree of its own: quiet where the layers hold, and each
kind of fault reported with its file and line."""

import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "layering"))
import check_layers  # noqa: E402

TABLE = """\
# a comment, and a blank line below

app app/ -> app_res game platform
app_res app/res.h ->
game game/ -> platform
platform_sdl platform/sdl/ -> platform <sdl>
platform platform/ ->
"""

FILES = {
    "app/main.cpp": '#include "game/game.h"\n#include "platform/types.h"\n#include "res.h"\n',
    # A file of its own row, though its folder is app's and that row is above it.
    "app/res.h": "",
    "game/game.h": '#pragma once\n#include <cstdint>\n#include "platform/types.h"\n',
    "game/game.cpp": '#include "game.h"\n',  # beside the includer
    "platform/types.h": "#pragma once\n",
    # A subfolder of the SDL implementation is the implementation's.
    "platform/sdl/window/window.cpp": '#include <SDL.h>\n#include "platform/types.h"\n',
}

# (what is wrong, files written over the tree's, the table or None, what the report says)
CASES = [
    ("an arrow that climbs", {"platform/types.h": '#pragma once\n#include "game/game.h"\n'},
     None, ['platform/types.h:2: #include "game/game.h": platform may not include game']),
    ("the core reaching into its implementation",
     {"platform/types.h": '#include "platform/sdl/window/window.cpp"\n'},
     None, ['platform/types.h:1: #include "platform/sdl/window/window.cpp": platform may not '
            "include platform_sdl"]),
    ("a header of the tree between angle brackets",
     {"platform/types.h": "#pragma once\n#include <game/game.h>\n"},
     None, ["platform/types.h:2: #include <game/game.h>: platform may not include game"]),
    ("SDL outside the SDL implementation",
     {"game/game.cpp": '#include "game.h"\n  #  include <SDL_ttf.h>\n'},
     None, ["game/game.cpp:2: #include <SDL_ttf.h>: only platform/sdl/", "game has no <sdl>"]),
    ("X11 outside the SDL implementation", {"app/x.cpp": "#include <X11/Xlib.h>\n"},
     None, ["app/x.cpp:1: #include <X11/Xlib.h>"]),
    ("fontconfig outside the SDL implementation",
     {"game/font.h": "#include <fontconfig/fontconfig.h>\n"},
     None, ["game/font.h:1: #include <fontconfig/fontconfig.h>"]),
    ("an arrow no include uses", {},
     TABLE.replace("-> app_res game platform", "-> app_res game platform platform_sdl"),
     ["layers.txt:3: app -> platform_sdl, but no file of app includes platform_sdl"]),
    ("a row naming a row above it", {"game/up.cpp": '#include "app/x.h"\n', "app/x.h": ""},
     TABLE.replace("game/ -> platform", "game/ -> app platform"),
     ["layers.txt:5: game -> app, a row at or above its own"]),
    ("an arrow to no row", {},
     TABLE.replace("-> app_res game platform", "-> app_res game platform audio"),
     ["layers.txt:3: app -> audio, which has no row"]),
    ("<sdl> on a row of the game", {"game/game.cpp": "#include <SDL.h>\n"},
     TABLE.replace("game/ -> platform", "game/ -> platform <sdl>"),
     ["layers.txt:5: game may not include the SDL side's system headers"]),
    ("a file no row holds", {"tools/t.cpp": ""}, None, ["tools/t.cpp: no row of layers.txt"]),
    ("an include of no file",
     {"app/main.cpp": FILES["app/main.cpp"] + '#include "game/gone.h"\n'}, None,
     ['app/main.cpp:4: #include "game/gone.h": no such file']),
    ("a path that holds no file", {}, TABLE.replace("game game/ ", "game game/ audio/ "),
     ["layers.txt:5: game's path audio/ holds no file"]),
]


def run_check(files, table):
    """The check's exit status and report on a tree of these files under this table."""
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        (root / "layers.txt").write_text(table)
        report = io.StringIO()
        with contextlib.redirect_stdout(report), contextlib.redirect_stderr(report):
            status = check_layers.main([str(root), "--table", str(root / "layers.txt")])
        return status, report.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_quiet_where_the_layers_hold(self):
        status, report = run_check(FILES, TABLE)
        self.assertEqual((status, report), (0, "layering holds: 5 modules\n"))

    def test_each_fault_is_reported_where_it_is(self):
        for what, changes, table, expected in CASES:
            with self.subTest(what):
                status, report = run_check({**FILES, **changes}, table or TABLE)
                self.assertEqual(status, 1, report)
                for words in expected:
                    self.assertIn(words, report)
                # One fault, and the count line.
                self.assertEqual(len(report.splitlines()), 2, report)

    def test_a_row_that_is_no_row_stops_the_check(self):
        status, report = run_check(FILES, TABLE + "gfx gfx/\n")
        self.assertEqual(status, 2)
        self.assertIn("line 8: not NAME PATH... -> MODULE...", report)


if __name__ == "__main__":
    unittest.main()
