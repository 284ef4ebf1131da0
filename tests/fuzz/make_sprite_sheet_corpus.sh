#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds the seed corpus of the sprite-sheet fuzzer, tests/fuzz/corpus/sprite_sheet/:
# small BMP files of every form the decoder takes, written by ImageMagick from pieces of the
# real sheet and from a plasma picture, plus files built byte by byte below for the forms
# ImageMagick does not write (top-down rows, 4-bit run lengths, run-length deltas, bit
# fields after a 40-byte header, the 52- and 56-byte headers) and for broken ones
# (truncated, lying sizes and offsets, huge dimensions, indices past the palette).
#
#   bash tests/fuzz/make_sprite_sheet_corpus.sh     (from anywhere; needs convert, python3)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/tests/fuzz/corpus/sprite_sheet
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"

sheet=$root/res/image.bmp
convert "$sheet" -crop 32x30+0+65 +repage "$work/piranha.png"   # black around a piranha
convert "$sheet" -crop 21x13+1+1 +repage "$work/sub.png"        # odd width: row padding
convert -seed 7 -size 17x11 plasma: "$work/plasma.png"           # many colours
convert -seed 8 -size 16x12 plasma: "$work/plasma16.png"

im() {  # im NAME SOURCE FORMAT OPTIONS... : one file written by ImageMagick
  local name=$1 source=$2 format=$3
  shift 3
  convert "$work/$source" "$@" "$format:$out/$name"
}
convert "$sheet" -type Palette -compress RLE BMP3:"$out/im_whole_sheet_rle8.bmp"
im im_bmp3_24.bmp plasma.png BMP3 -type TrueColor
im im_bmp3_8_palette.bmp plasma.png BMP3 -colors 200 -type Palette -compress None
im im_bmp3_4_palette.bmp piranha.png BMP3 -colors 12 -type Palette -compress None
im im_bmp3_1_bilevel.bmp sub.png BMP3 -monochrome -type Bilevel
im im_bmp3_rle8.bmp piranha.png BMP3 -type Palette -compress RLE
im im_bmp3_rle8_plasma.bmp plasma16.png BMP3 -colors 200 -type Palette -compress RLE
# ImageMagick runs the row padding of an odd width into the run lengths, past the right
# edge; the decoder refuses such runs.
im im_bmp3_rle8_odd_width.bmp plasma.png BMP3 -colors 200 -type Palette -compress RLE
im im_bmp2_core_8.bmp piranha.png BMP2 -type Palette -compress None
im im_bmp2_core_24.bmp sub.png BMP2 -type TrueColor
im im_bmp4_32_alpha.bmp piranha.png BMP -alpha set -channel A -fx 'u.r' +channel \
  -define bmp:format=bmp4
im im_bmp4_24.bmp sub.png BMP -type TrueColor -define bmp:format=bmp4
im im_rgb565.bmp plasma.png BMP -define bmp:subtype=RGB565
im im_rgb555.bmp plasma.png BMP -define bmp:subtype=RGB555
im im_argb4444.bmp piranha.png BMP -alpha set -define bmp:subtype=ARGB4444

python3 - "$out" <<'PY'
import struct, sys, os
out = sys.argv[1]

def header(size, offset):
    return b'BM' + struct.pack('<IHHI', size, 0, 0, offset)

def info(w, h, bpp, compression=0, image_size=0, colors=0, size=40):
    return struct.pack('<IiiHHIIiiII', size, w, h, 1, bpp, compression, image_size,
                       2835, 2835, colors, 0)

def bmp(w, h, bpp, pixels, palette=b'', compression=0, colors=0, masks=b'', hsize=40,
        extra=b''):
    head = info(w, h, bpp, compression, len(pixels), colors, hsize) + extra
    offset = 14 + len(head) + len(masks) + len(palette)
    return header(offset + len(pixels), offset) + head + masks + palette + pixels

def rows(w, h, bpp, value):
    stride = (w * bpp + 31) // 32 * 4
    return b''.join(bytes(value(x, y) for x in range(stride)) for y in range(h))

def palette(n):
    return b''.join(bytes((i * 37 % 256, i * 91 % 256, i * 53 % 256, 0)) for i in range(n))

files = {}
# 24 bits, rows top-down (negative height), black texels for the colour key.
w, h = 5, 4
px = b''
for y in range(h):
    row = b''.join(bytes((0, 0, 0) if (x + y) % 3 == 0 else (x * 50, y * 60, 200))
                   for x in range(w))
    px += row + b'\0' * ((4 - len(row) % 4) % 4)
files['top_down_24.bmp'] = bmp(w, -h, 24, px)
# 32 bits plain (the fourth byte unused) and bit fields after a 40-byte header.
px32 = b''.join(struct.pack('<I', 0xFF000000 | (x * 40) << 16 | y * 70 << 8 | 9)
                for y in range(3) for x in range(6))
files['plain_32.bmp'] = bmp(6, 3, 32, px32)
files['bitfields_32_bgra.bmp'] = bmp(6, 3, 32, px32, compression=3,
                                     masks=struct.pack('<III', 0xFF, 0xFF00, 0xFF0000))
files['alphabitfields_32.bmp'] = bmp(6, 3, 32, px32, compression=6,
                                     masks=struct.pack('<IIII', 0xFF0000, 0xFF00, 0xFF,
                                                       0xFF000000))
# 16 bits: 5-5-5 by default, 5-6-5 in bit fields, a 52- and a 56-byte header.
px16 = b''.join(struct.pack('<H', (x * 5) << 10 | (y * 7) << 5 | 31)
                for y in range(4) for x in range(6))
files['plain_16_555.bmp'] = bmp(6, 4, 16, px16)
files['bitfields_16_565.bmp'] = bmp(6, 4, 16, px16, compression=3,
                                    masks=struct.pack('<III', 0xF800, 0x07E0, 0x001F))
files['header52_16.bmp'] = bmp(6, 4, 16, px16, compression=3, hsize=52,
                               extra=struct.pack('<III', 0x7C00, 0x03E0, 0x001F))
files['header56_16_alpha.bmp'] = bmp(6, 4, 16, px16, compression=3, hsize=56,
                                     extra=struct.pack('<IIII', 0x0F00, 0x00F0, 0x000F, 0xF000))
files['bitfields_gap_mask.bmp'] = bmp(6, 4, 16, px16, compression=3,
                                      masks=struct.pack('<III', 0xF0F0, 0x0F00, 0x000F))
# Palettes: 1, 4 and 8 bits with fewer colours used than indices, an index past them.
files['palette_1.bmp'] = bmp(9, 3, 1, rows(9, 3, 1, lambda x, y: 0xA5 ^ y), palette(2))
files['palette_4_used3.bmp'] = bmp(7, 3, 4, rows(7, 3, 4, lambda x, y: 0x12), palette(3),
                                   colors=3)
files['palette_8_index_past.bmp'] = bmp(4, 2, 8, rows(4, 2, 8, lambda x, y: 9), palette(4),
                                        colors=4)
files['palette_8_none.bmp'] = bmp(4, 2, 8, rows(4, 2, 8, lambda x, y: 0))
# Run lengths: 8 bits with a delta, absolute runs and end of line; 4 bits alike.
rle8 = bytes((3, 1, 0, 3, 2, 0, 1, 0,  0, 0,  0, 2, 1, 1,  2, 2,  0, 1))
files['rle8_delta_absolute.bmp'] = bmp(6, 3, 8, rle8, palette(4), compression=1)
rle4 = bytes((5, 0x12, 0, 0,  0, 4, 0x31, 0x20,  0, 0,  0, 2, 2, 0,  2, 0x33,  0, 1))
files['rle4_runs.bmp'] = bmp(7, 3, 4, rle4, palette(4), compression=2)
files['rle8_no_end.bmp'] = bmp(6, 3, 8, bytes((6, 1, 0, 0, 6, 2)), palette(4), compression=1)
files['rle8_run_past_edge.bmp'] = bmp(4, 2, 8, bytes((9, 1, 0, 1)), palette(4), compression=1)
files['rle8_top_down.bmp'] = bmp(4, -2, 8, bytes((4, 1, 0, 0, 4, 1, 0, 1)), palette(4),
                                 compression=1)
files['rle8_sheet_size_empty.bmp'] = bmp(256, 256, 8, bytes((0, 1)), palette(4), compression=1)
# Lying sizes, offsets and dimensions.
good = bmp(5, -4, 24, px)
files['truncated_half.bmp'] = good[:len(good) // 2]
files['truncated_header.bmp'] = good[:30]
files['header_size_lies.bmp'] = good[:14] + struct.pack('<I', 200) + good[18:]
files['header_size_unknown.bmp'] = good[:14] + struct.pack('<I', 64) + good[18:]
files['offset_past_end.bmp'] = good[:10] + struct.pack('<I', 0x7FFFFFF0) + good[14:]
files['offset_in_header.bmp'] = good[:10] + struct.pack('<I', 20) + good[14:]
files['file_size_lies.bmp'] = good[:2] + struct.pack('<I', 0xFFFFFFFF) + good[6:]
files['huge_16384_square.bmp'] = bmp(16384, 16384, 24, px)
files['huge_width_int_max.bmp'] = bmp(0x7FFFFFFF, 1, 24, px)
files['height_int_min.bmp'] = bmp(3, -0x80000000, 24, px)
files['width_negative.bmp'] = bmp(-5, 4, 24, px)
files['zero_height.bmp'] = bmp(5, 0, 24, px)
files['bpp_7.bmp'] = bmp(5, 4, 7, px)
files['compression_jpeg.bmp'] = bmp(5, 4, 24, px, compression=4)
files['not_bmp.bmp'] = b'PK\x03\x04' + good[4:]
files['empty.bmp'] = b''
for name, data in files.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
PY

count=$(find "$out" -type f | wc -l)
bytes=$(du -sb "$out" | cut -f1)
echo "$count files, $bytes bytes in $out"
