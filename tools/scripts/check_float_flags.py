#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every compile of a build rounds floats as the game needs them rounded.

    check_float_flags.py BUILD_DIR

Reads BUILD_DIR/compile_commands.json (CMake writes it for every build of the game: the
desktop's, the browser's, a cross build's) and fails, naming the file, on any compile
whose last -ffp-contract= is not "off" (so a compiler that would fuse a * b + c into one
rounding, as gcc does for arm64 by default, does not), or that lets the compiler reorder
or approximate float arithmetic (-ffast-math and its parts, -Ofast). Exit status 0 when
all hold, 1 when one does not, 2 when there is nothing to read.
"""
import json
import shlex
import sys
from pathlib import Path

LOOSENING = {
    "-ffast-math",
    "-Ofast",
    "-funsafe-math-optimizations",
    "-fassociative-math",
    "-freciprocal-math",
    "-ffinite-math-only",
    "-fno-signed-zeros",
}


def arguments(entry):
    if "arguments" in entry:
        return entry["arguments"]
    return shlex.split(entry["command"])


def problems(entry):
    args = arguments(entry)
    contract = [a.split("=", 1)[1] for a in args if a.startswith("-ffp-contract=")]
    if not contract:
        yield "no -ffp-contract=off"
    elif contract[-1] != "off":
        yield f"-ffp-contract={contract[-1]}"
    for arg in args:
        if arg in LOOSENING:
            yield arg


def main(argv):
    if len(argv) != 2:
        print("usage: check_float_flags.py BUILD_DIR", file=sys.stderr)
        return 2
    database = Path(argv[1]) / "compile_commands.json"
    try:
        entries = json.loads(database.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        print(f"check_float_flags: cannot read {database}: {error}", file=sys.stderr)
        return 2
    if not entries:
        print(f"check_float_flags: {database} lists no compile", file=sys.stderr)
        return 2
    failed = 0
    for entry in entries:
        for problem in problems(entry):
            print(f"check_float_flags: {entry['file']}: {problem}")
            failed += 1
    if failed:
        return 1
    print(f"check_float_flags: {len(entries)} compiles, each with -ffp-contract=off and "
          "no loosened float arithmetic")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
