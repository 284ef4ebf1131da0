#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What game_texts.py reads from C++ source as the game's texts: literals joined as the
compiler joins them, comments and character literals passed over, and a literal that is not
CP932 reported with its file and line."""

import pathlib
import sys
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "web"))
import game_texts  # noqa: E402

ASCII = set(game_texts.PRINTABLE_ASCII)

# (what, source, the characters beyond ASCII it gives)
CASES = [
    # "画面" split between two literals in the middle of its first character.
    ("literals side by side are one", 'f("\\x89" /* a comment */ "\\xE6\\x96\\xCA");', "画面"),
    ("the UTF-8 text of a comment is not drawn",
     '// "ウィンドウ"\n/* "撃沈" */ f("\\x82\\xA2");', "い"),
    ("a quote as a character literal opens no string",
     "char q = '\"'; f(\"\\x82\\xA0\"); char e = '\\'';", "あ"),
    ("a digit separator is no character literal", 'int n = 1\'000; f("\\x81\\x40%d");', "\u3000"),
    ("hex escapes run as far as hex digits go; octal ones three digits",
     'f("\\x83\\x41" "B\\203\\107");', "アエ"),
    ("a raw literal stands as it is", 'f(R"x(\\x82)x");', ""),
    ("literals with an encoding prefix are not Shift-JIS", 'f(u8"\\xE3\\x81\\x82");', ""),
    ("a control character has no glyph", 'f("\\x82\\xA0\\n\\t");', "あ"),
]

# (what, source, what the error says)
ERRORS = [
    ("bytes that are not CP932", 'int a;\nf("\\xEF\\xBF\\xBD");',
     "a.cpp:2: a literal that is not CP932"),
    ("a character cut off at the end of the literals", 'f("\\x82");', "a.cpp:1:"),
    ("a hex escape past a byte", 'f("\\x83\\x41A");', "a.cpp: line 1: a bad hex escape"),
    ("a literal that never ends", 'f("abc);\n', "a.cpp: line 1: a literal that never ends"),
]


class GameTextsTest(unittest.TestCase):
    def test_characters(self):
        for what, source, beyond in CASES:
            with self.subTest(what):
                found = set(game_texts.characters([("a.cpp", source)]))
                self.assertEqual(found - ASCII, set(beyond))
                self.assertTrue(ASCII <= found)

    def test_errors(self):
        for what, source, message in ERRORS:
            with self.subTest(what):
                with self.assertRaises(game_texts.TextError) as raised:
                    game_texts.characters([("a.cpp", source)])
                self.assertIn(message, str(raised.exception))

    def test_the_game_has_its_texts(self):
        # The prompt of the title, the sunk line of the game over, the dialog's choices.
        root = pathlib.Path(__file__).resolve().parents[2]
        found = game_texts.characters(game_texts.game_sources(root))
        for text in ("スペースキーを押してね", "潜水艦撃沈！", "ウィンドウ", "フルスクリーン"):
            self.assertTrue(set(text) <= set(found), text)


if __name__ == "__main__":
    unittest.main()
