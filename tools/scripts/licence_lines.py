#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The licence line of the project's own files: every source, script and build file of ours
# that opens with a header comment names the licence (LICENSE) in an SPDX line at its top,
# after a #! line and a shellcheck shell directive where it has them. The data (res/), the
# Debian packaging (debian/copyright says it there), the fuzz corpora and the documents carry
# none.
#
#   licence_lines.py ROOT          lists the files without the line; status 1 when there are any
#   licence_lines.py --add ROOT    adds the line to them
import os
import sys

LINE = 'SPDX-License-Identifier: MIT'
FOLDERS = ['app', 'audio', 'game', 'gfx', 'input', 'platform', 'scenes', 'tests', 'tools',
           'dist', '.ci']
TOP_FILES = ['CMakeLists.txt', 'play', 'run-tests']
SLASHES = ('.cpp', '.h', '.js', '.mjs')
HASHES = ('.sh', '.py', '.cmake', '.supp')


def sources(root):
    for name in TOP_FILES:
        yield name
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d != 'corpus')
            for name in sorted(files):
                yield os.path.relpath(os.path.join(base, name), root)


def comment_style(path, first_line):
    name = os.path.basename(path)
    if path.endswith(SLASHES):
        return '//'
    if path.endswith(HASHES) or name in ('CMakeLists.txt', 'layers.txt') or first_line.startswith('#!'):
        return '#'
    return None


def where_the_line_goes(lines, style):
    """The index the licence line belongs at, or None for a file without a header comment."""
    at = 0
    if style == '#':
        while at < len(lines) and (lines[at].startswith('#!') or
                                   lines[at].startswith('# shellcheck shell=')):
            at += 1
        # CMakeLists.txt opens with its one command that must come first.
        if at < len(lines) and lines[at].startswith('cmake_minimum_required'):
            at += 1
        header = at < len(lines) and (lines[at].startswith('"""') or  # a Python docstring
                                      lines[at].startswith('#') and not lines[at].startswith('#include'))
    else:
        header = bool(lines) and lines[0].startswith(('//', '/*'))
    return at if header else None


def main(argv):
    add = argv[1:2] == ['--add']
    if len(argv) != (3 if add else 2) or not os.path.isdir(argv[-1]):
        print('usage: licence_lines.py [--add] ROOT (the source folder)', file=sys.stderr)
        return 2
    root = argv[-1]
    missing = []
    for path in sources(root):
        full = os.path.join(root, path)
        try:
            with open(full, encoding='utf-8') as f:
                text = f.read()
        except (OSError, UnicodeDecodeError):
            continue
        lines = text.split('\n')
        style = comment_style(path, lines[0] if lines else '')
        if style is None or LINE in '\n'.join(lines[:4]):
            continue
        at = where_the_line_goes(lines, style)
        if at is None:
            continue
        missing.append(path)
        if add:
            lines.insert(at, f'{style} {LINE}')
            with open(full, 'w', encoding='utf-8') as f:
                f.write('\n'.join(lines))
    if add:
        print(f'added the licence line to {len(missing)} files')
        return 0
    for path in missing:
        print(f'{path}: a header comment without "{LINE}"')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
