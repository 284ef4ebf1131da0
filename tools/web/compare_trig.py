#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares what trig_probe printed on two builds (the desktop's glibc, the browser's C library).

    compare_trig.py DESKTOP_OUTPUT OTHER_OUTPUT

Each line is "SECTION INPUT... lib RESULT... game RESULT...". Prints, per section, how many
inputs there were and on how many the C library's results and the game's differ. Exit
status 1 when any of the game's results differs (the first few are printed), or when the
two did not probe the same inputs; 0 otherwise.
"""
import sys


def read(path):
    with open(path, encoding="ascii") as lines:
        for line in lines:
            head, _, game = line.rstrip("\n").partition(" game ")
            key, _, lib = head.partition(" lib ")
            yield key, lib, game


def main(argv):
    if len(argv) != 3:
        print("usage: compare_trig.py DESKTOP_OUTPUT OTHER_OUTPUT", file=sys.stderr)
        return 2
    sections = {}  # name: [inputs, library differs, game differs]
    wrong = []
    count = 0
    for count, (mine, theirs) in enumerate(zip(read(argv[1]), read(argv[2])), 1):
        if mine[0] != theirs[0]:
            print(f"compare_trig: line {count} probes {theirs[0]!r}, not {mine[0]!r}")
            return 1
        tally = sections.setdefault(mine[0].split()[0], [0, 0, 0])
        tally[0] += 1
        tally[1] += mine[1] != theirs[1]
        if mine[2] != theirs[2]:
            tally[2] += 1
            wrong.append(f"{mine[0]}: {mine[2]} here, {theirs[2]} there")
    with open(argv[1], encoding="ascii") as a, open(argv[2], encoding="ascii") as b:
        if sum(1 for _ in a) != sum(1 for _ in b) or count == 0:
            print("compare_trig: the two probed different numbers of inputs")
            return 1
    for name, (inputs, library, game) in sections.items():
        print(f"compare_trig: {name}: {inputs} inputs; the C library's results differ on "
              f"{library}, the game's on {game}")
    for line in wrong[:10]:
        print(f"compare_trig: {line}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
