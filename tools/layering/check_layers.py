#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Holds every #include of the code against the layering table (layers.txt beside this file).

Reads the C and C++ files of app/, scenes/, game/, gfx/, input/, audio/, platform/, tools/
and tests/, finds the row of the table each file belongs to, and reports, as FILE:LINE, each
include that goes to a module its row has no arrow to. It also reports a row that names a
row above it, an arrow no file uses (a module links exactly what it includes), a file no row
holds, a path of the table that holds no file, an include of a file that does not exist,
and the SDL side's system headers (SDL, SDL_ttf, fontconfig, iconv, X11, Emscripten) where
the row has no "<sdl>" arrow; only rows of platform/sdl/ and tests/ may have one. A file of
the tree included between angle brackets counts as any other include.

Usage: check_layers.py [SOURCE_ROOT] [--table FILE]. Exit status 0 when all holds, 1 with
one line per fault otherwise, 2 when the table itself cannot be read.
"""

import argparse
import pathlib
import re
import sys

CHECKED_FOLDERS = ("app", "scenes", "game", "gfx", "input", "audio", "platform", "tools", "tests")
CODE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"}
# The arrow to the system libraries under the SDL implementation, and their headers.
SDL_SIDE = "<sdl>"
SDL_SIDE_HEADER = re.compile(r"^(SDL2?/|SDL[^/]*\.h$|fontconfig/|iconv\.h$|X11/|emscripten|GL/)")
# Where the rows that may have that arrow keep their files: the SDL implementation, tests.
SDL_SIDE_FOLDERS = ("platform/sdl/", "tests/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


class Row:
    def __init__(self, name, paths, arrows, line):
        self.name, self.paths, self.arrows, self.line = name, paths, arrows, line


def read_table(text):
    """The rows of the table, top first. A row is NAME PATH... -> ARROW..."""
    rows = []
    for number, raw in enumerate(text.splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if "->" not in words or words.index("->") < 2:
            raise TableError(f"line {number}: not NAME PATH... -> MODULE...: {raw.strip()}")
        arrow = words.index("->")
        row = Row(words[0], words[1:arrow], words[arrow + 1:], number)
        if any(r.name == row.name for r in rows):
            raise TableError(f"line {number}: {row.name} has a row already")
        rows.append(row)
    return rows


def holds(path, file):
    """Whether a path of the table holds the file: a folder ("a/b/") all under it."""
    return file.startswith(path) if path.endswith("/") else file == path


def owner(rows, file):
    """The row whose longest path holds the file, or None."""
    best, best_length = None, -1
    for row in rows:
        for path in row.paths:
            if holds(path, file) and len(path) > best_length:
                best, best_length = row, len(path)
    return best


def code_files(root):
    for folder in CHECKED_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in CODE_SUFFIXES and path.is_file():
                yield path.relative_to(root).as_posix()


def includes(root, file):
    """(line number, '<' or '"', the name written) of each include of the file."""
    text = (root / file).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def resolve(root, file, name):
    """The included file as a path from the root: beside the includer first, then the root."""
    for base in (pathlib.PurePosixPath(file).parent, pathlib.PurePosixPath()):
        candidate = pathlib.PurePosixPath(*(base / name).parts)
        if (root / candidate).is_file():
            try:
                return (root / candidate).resolve().relative_to(root.resolve()).as_posix()
            except ValueError:
                return None  # outside the tree
    return None


def check_table(rows, table):
    """Faults of the table alone: arrows that climb or go nowhere."""
    faults = []
    position = {row.name: index for index, row in enumerate(rows)}
    for index, row in enumerate(rows):
        for arrow in row.arrows:
            if arrow == SDL_SIDE:
                if not all(path.startswith(SDL_SIDE_FOLDERS) for path in row.paths):
                    faults.append(f"{table}:{row.line}: {row.name} may not include the SDL "
                                  "side's system headers: only platform/sdl/ and tests/ may")
            elif arrow not in position:
                faults.append(f"{table}:{row.line}: {row.name} -> {arrow}, which has no row")
            elif position[arrow] <= index:
                faults.append(f"{table}:{row.line}: {row.name} -> {arrow}, a row at or above "
                              "its own; a row may only name rows below it")
    return faults


def check_include(root, rows, row, file, number, kind, name):
    """(the module the include reaches or None, the fault or None) of one include."""
    where = f"{file}:{number}: #include {kind}{name}{'>' if kind == '<' else kind}"
    if kind == "<" and SDL_SIDE_HEADER.match(name):
        if SDL_SIDE in row.arrows:
            return SDL_SIDE, None
        return SDL_SIDE, (f"{where}: only platform/sdl/ (and tests that say {SDL_SIDE} in "
                          f"their row) may include the SDL side's headers; {row.name} has "
                          f"no {SDL_SIDE} arrow")
    # A file of the tree between angle brackets is still a file of the tree.
    target = resolve(root, "" if kind == "<" else file, name)
    if target is None:
        return None, None if kind == "<" else f"{where}: no such file beside it or from the root"
    to = owner(rows, target)
    if to is None or to is row:
        return None, None  # a file no row holds is reported on its own
    if to.name in row.arrows:
        return to.name, None
    allowed = ", ".join(row.arrows) or "nothing else"
    return to.name, f"{where}: {row.name} may not include {to.name} (it may include {allowed})"


def check_tree(root, rows, table):
    faults = []
    used = {row.name: set() for row in rows}
    held = set()
    for file in code_files(root):
        row = owner(rows, file)
        if row is None:
            faults.append(f"{file}: no row of {table} holds this file")
            continue
        held.update(path for path in row.paths if holds(path, file))
        for number, kind, name in includes(root, file):
            module, fault = check_include(root, rows, row, file, number, kind, name)
            used[row.name].add(module)
            if fault:
                faults.append(fault)
    names = {row.name for row in rows} | {SDL_SIDE}
    for row in rows:
        for path in row.paths:
            if path not in held:
                faults.append(f"{table}:{row.line}: {row.name}'s path {path} holds no file")
        for arrow in row.arrows:
            if arrow in names and arrow not in used[row.name]:
                faults.append(f"{table}:{row.line}: {row.name} -> {arrow}, but no file of "
                              f"{row.name} includes {arrow}: drop the arrow (it is also a link)")
    return faults


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("root", nargs="?", default=str(here.parent.parent))
    parser.add_argument("--table", default=str(here / "layers.txt"))
    args = parser.parse_args(argv)
    root = pathlib.Path(args.root)
    try:
        rows = read_table(pathlib.Path(args.table).read_text(encoding="utf-8"))
    except (OSError, TableError) as error:
        print(f"{args.table}: {error}", file=sys.stderr)
        return 2
    table = pathlib.Path(args.table).name
    faults = check_table(rows, table) + check_tree(root, rows, table)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s); the table is {args.table}")
        return 1
    print(f"layering holds: {len(rows)} modules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
