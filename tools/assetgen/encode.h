// SPDX-License-Identifier: MIT
// File formats written by the generator: 24-bit BMP, PNG (stored deflate), ICO, PCM WAV.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/canvas.h"

using Bytes = std::vector<uint8_t>;

// Uncompressed 24-bit BMP with a BITMAPINFOHEADER, rows bottom-up, padded to 4 bytes (the
// platform's BMP writer, platform/bmp_writer.h).
Bytes EncodeBmp(const Canvas& picture);

// 8-bit RGB PNG whose zlib stream holds stored (uncompressed) deflate blocks.
Bytes EncodePng(const Canvas& picture);

// An icon file of 24-bit BMP-style images with all-opaque AND masks, in the given order.
Bytes EncodeIco(const std::vector<const Canvas*>& pictures);

// Canonical 44-byte-header WAV: PCM, 16-bit, mono.
Bytes EncodeWav(const std::vector<int16_t>& samples, uint32_t sampleRate);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);
