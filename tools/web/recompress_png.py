#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A PNG with its image data compressed by zlib at its best: the same pixels, fewer bytes.

    recompress_png.py IN.png OUT.png

The asset generator writes its PNGs uncompressed (stored deflate blocks); the web page's
large icons are worth making small, since a browser may fetch them with the page.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG")
    at = len(SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def recompress(data):
    parts = list(chunks(data))
    image = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    out = [SIGNATURE]
    for kind, body in parts:
        if kind == b"IDAT":
            if image is not None:
                out.append(chunk(b"IDAT", zlib.compress(image, 9)))
                image = None
        else:
            out.append(chunk(kind, body))
    return b"".join(out)


def main(argv):
    if len(argv) != 3:
        print("usage: recompress_png.py IN.png OUT.png", file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as source:
            data = recompress(source.read())
    except (OSError, ValueError, zlib.error, struct.error) as error:
        print(f"recompress_png.py: {argv[1]}: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
