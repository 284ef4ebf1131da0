#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every character the game can draw, read from its code: the string literals of its C++
files (Shift-JIS, written as escapes), joined where they stand side by side as the compiler
joins them, and read as CP932; with them every printable ASCII character, since numbers and
file names are printed into texts at run time.

    game_texts.py SOURCE_ROOT OUT.txt   writes the characters, sorted, as UTF-8 on one line

The game's texts live in its own modules (app/, gfx/, scenes/, game/, input/, audio/); the
platform draws only what the game hands it. A literal that is not CP932 is an error (exit
status 1, with its file and line): the font would then lack what the game really draws.
"""
import pathlib
import sys
import unicodedata

GAME_FOLDERS = ("app", "gfx", "scenes", "game", "input", "audio")
CODE_SUFFIXES = {".h", ".cpp"}
PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
SIMPLE_ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B,
                  "\\": 0x5C, "'": 0x27, '"': 0x22, "?": 0x3F}
RAW_PREFIXES = ("R", "u8R", "LR", "uR", "UR")
ENCODING_PREFIXES = ("u8", "L", "u", "U")  # literals that are not Shift-JIS


class TextError(Exception):
    pass


def unescape(body, line):
    """The bytes of a plain literal's body (between its quotes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("ascii", errors="strict") if ord(c) < 0x80 else c.encode("utf-8")
            i += 1
            continue
        i += 1
        if i >= len(body):
            raise TextError(f"line {line}: a literal ends in a backslash")
        c = body[i]
        if c == "x":  # as many hex digits as follow, as the compiler reads them
            j = i + 1
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            if j == i + 1 or int(body[i + 1:j], 16) > 0xFF:
                raise TextError(f"line {line}: a bad hex escape \\{body[i:j]}")
            out.append(int(body[i + 1:j], 16))
            i = j
        elif c in "01234567":  # up to three octal digits
            j = i
            while j < len(body) and j < i + 3 and body[j] in "01234567":
                j += 1
            out.append(int(body[i:j], 8) & 0xFF)
            i = j
        elif c in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[c])
            i += 1
        else:
            raise TextError(f"line {line}: an escape the game's texts do not use: \\{c}")
    return bytes(out)


def literals(source):
    """(line, bytes) of each string literal of C++ source, side-by-side literals joined.
    Comments, character literals and digit separators (1'000) are passed over; raw literals
    are taken as they stand; literals with an encoding prefix (u8, L, u, U) are not
    Shift-JIS and are left out."""
    found = []
    joined = None  # (line, bytes) of the literal being joined, until code other than space
    i, line, n = 0, 1, len(source)

    def flush():
        nonlocal joined
        if joined is not None:
            found.append(joined)
            joined = None

    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            if end < 0:
                raise TextError(f"line {line}: a comment that never ends")
            line += source.count("\n", i, end)
            i = end + 2
        elif c == '"' or c == "'":
            word = word_before(source, i)
            if c == "'" and word[:1].isdigit():  # a digit separator inside a number
                i += 1
                continue
            start_line = line
            if c == '"' and word in RAW_PREFIXES:
                open_paren = source.find("(", i)
                closing = ")" + source[i + 1:open_paren] + '"'
                end = source.find(closing, open_paren)
                if open_paren < 0 or end < 0:
                    raise TextError(f"line {line}: a raw literal that never ends")
                value = source[open_paren + 1:end].encode("utf-8")
                line += source.count("\n", i, end)
                i = end + len(closing)
            else:
                j = i + 1
                while j < n and source[j] != c:
                    if source[j] == "\n":
                        raise TextError(f"line {line}: a literal that never ends")
                    j += 2 if source[j] == "\\" else 1
                if j >= n:
                    raise TextError(f"line {line}: a literal that never ends")
                body = source[i + 1:j]
                i = j + 1
                if c == "'":
                    flush()
                    continue
                value = unescape(body, start_line)
            if word.rstrip("R") in ENCODING_PREFIXES:
                flush()
                continue
            joined = (joined[0], joined[1] + value) if joined is not None else (start_line, value)
        else:
            flush()
            i += 1
    flush()
    return found


def word_before(source, i):
    """The identifier or number that ends right before position i."""
    j = i
    while j > 0 and (source[j - 1].isalnum() or source[j - 1] == "_"):
        j -= 1
    return source[j:i]


def characters(sources):
    """The characters of the game's texts: sources is (name, text) of each file."""
    chars = set(PRINTABLE_ASCII)
    for name, text in sources:
        try:
            found = literals(text)
        except TextError as error:
            raise TextError(f"{name}: {error}") from None
        for line, value in found:
            try:
                decoded = value.decode("cp932")
            except UnicodeDecodeError:
                raise TextError(f"{name}:{line}: a literal that is not CP932: {value!r}") from None
            # Every character but the controls: the ideographic space has a glyph of its own.
            chars.update(ch for ch in decoded if unicodedata.category(ch) != "Cc")
    return "".join(sorted(chars))


def game_sources(root):
    for folder in GAME_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in CODE_SUFFIXES and path.is_file():
                yield str(path.relative_to(root)), path.read_text(encoding="utf-8")


def main(argv):
    if len(argv) != 3:
        print("usage: game_texts.py SOURCE_ROOT OUT.txt", file=sys.stderr)
        return 2
    try:
        text = characters(game_sources(pathlib.Path(argv[1])))
    except TextError as error:
        print(f"game_texts.py: {error}", file=sys.stderr)
        return 1
    pathlib.Path(argv[2]).write_text(text + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
