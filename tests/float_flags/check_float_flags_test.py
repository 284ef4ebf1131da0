#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The float flags check on compile databases of its own: quiet where every compile keeps
float operations apart, and each loosening reported with its file."""

import contextlib
import io
import json
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "scripts"))
import check_float_flags  # noqa: E402

GOOD = "c++ -O2 -Wall -ffp-contract=off -c game/trig.cpp"

# (what the compile of game/trig.cpp is, in the form the database writes, what is reported)
CASES = [
    ("a command", {"command": GOOD}, []),
    ("arguments, as clang's databases have them", {"arguments": GOOD.split()}, []),
    ("contraction never turned off", {"command": "c++ -O2 -c game/trig.cpp"},
     ["no -ffp-contract=off"]),
    ("turned back on after", {"command": GOOD + " -ffp-contract=fast"}, ["-ffp-contract=fast"]),
    ("fast maths", {"command": GOOD + " -ffast-math"}, ["-ffast-math"]),
    ("one of its parts, and -Ofast", {"arguments": GOOD.split() + ["-fassociative-math", "-Ofast"]},
     ["-fassociative-math", "-Ofast"]),
    ("a quoted define that only names it", {"command": GOOD + " '-DNOTE=\"-ffast-math\"'"}, []),
]


def run(entries):
    with tempfile.TemporaryDirectory() as build:
        if entries is not None:
            (pathlib.Path(build) / "compile_commands.json").write_text(json.dumps(entries))
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
            status = check_float_flags.main(["check_float_flags.py", build])
        return status, out.getvalue()


class CheckFloatFlagsTest(unittest.TestCase):
    def test_each_loosening_is_named_with_its_file(self):
        other = {"directory": "/b", "file": "/src/game/random.cpp", "command": GOOD}
        for name, compile_entry, problems in CASES:
            with self.subTest(name):
                entry = {"directory": "/b", "file": "/src/game/trig.cpp", **compile_entry}
                status, out = run([other, entry])
                self.assertEqual(status, 1 if problems else 0, out)
                reported = [line for line in out.splitlines() if "/src/" in line]
                self.assertEqual(reported, [f"check_float_flags: /src/game/trig.cpp: {p}"
                                            for p in problems])

    def test_no_database_or_an_empty_one_is_no_pass(self):
        for entries in (None, []):
            with self.subTest(entries):
                self.assertEqual(run(entries)[0], 2)


if __name__ == "__main__":
    unittest.main()
