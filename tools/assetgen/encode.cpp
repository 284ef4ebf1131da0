/*
 * Turns finished pictures and samples into complete files held in memory, leaving it to the caller
 * to write them out. The small Put helpers append bytes in the order a format wants, and the
 * encoders build on them. BMP and ICO pass their pixels to the platform's BMP writer, while PNG
 * and WAV are assembled here byte by byte. PNG needs both checksums: Adler-32 over the raw
 * scanlines, CRC-32 over each chunk.
 */
#include "tools/assetgen/encode.h"

#include <array>

#include "platform/bmp_writer.h"

namespace {

// Keeps only the low 16 bits: 0x1234 goes out as 34 12, and higher bits are dropped.
void PutLe16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(Bytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
// Most significant byte first, as PNG's numbers and zlib's closing checksum need.
void PutBe32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
// The terminating zero is not written, so a four-letter tag takes exactly four bytes.
void PutText(Bytes& out, const char* text) {
  while (*text) out.push_back(static_cast<uint8_t>(*text++));
}

// The canvas as the BMP writer takes pictures: 0xAARRGGBB, the top row first.
std::vector<uint32_t> Pixels(const Canvas& picture) {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = picture.Get(x, y);
      pixels.push_back(0xFF000000u | static_cast<uint32_t>(c.r) << 16 |
                       static_cast<uint32_t>(c.g) << 8 | c.b);
    }
  }
  return pixels;
}

// Built on the first call and shared after it. Each entry is its index pushed through eight steps
// of the bit-reversed polynomial: 128 shifts down to 1 in seven steps, and the eighth turns it
// into 0xEDB88320.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length, because the CRC covers the type and data but not the length field.
  // With empty data, as in IEND, it covers just the four type letters.
  const size_t start = out.size();
  PutText(out, type);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

// The inversion on entry and exit lets a result be passed back in as crc to continue over more
// data. With size 0 the given crc comes back unchanged.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = CrcTable()[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the result.
  // A single byte 5 gives a = 6, b = 6 and the result 0x00060006; no input gives 1.
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

Bytes EncodeBmp(const Canvas& picture) {
  return platform::EncodeBmp24(Pixels(picture), picture.width(), picture.height());
}

Bytes EncodePng(const Canvas& picture) {
  // Raw scanlines, each led by filter type 0.
  Bytes raw;
  for (int y = 0; y < picture.height(); ++y) {
    raw.push_back(0);
    for (int x = 0; x < picture.width(); ++x) {
      Rgb c = picture.Get(x, y);
      raw.push_back(c.r);
      raw.push_back(c.g);
      raw.push_back(c.b);
    }
  }
  // zlib: deflate with 32 KiB window, no dictionary, fastest level; (0x78 << 8 | 0x01) is a
  // multiple of 31 as the header check requires.
  Bytes z = {0x78, 0x01};
  size_t done = 0;
  // A stored block's length field has 16 bits, so longer data is split. A 256 x 256 picture has
  // 256 * 769 = 196864 raw bytes: three blocks of 65535 and a last one of 259. The test at the end
  // means that even empty data gets its final block.
  do {
    const size_t len = raw.size() - done < 65535 ? raw.size() - done : 65535;
    const bool last = done + len == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    PutLe16(z, static_cast<uint32_t>(len));
    // The format repeats the length with its bits inverted, as a check.
    PutLe16(z, static_cast<uint32_t>(~len & 0xFFFF));
    z.insert(z.end(), raw.begin() + done, raw.begin() + done + len);
    done += len;
  } while (done < raw.size());
  PutBe32(z, Adler32(raw.data(), raw.size()));

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe32(header, static_cast<uint32_t>(picture.width()));
  PutBe32(header, static_cast<uint32_t>(picture.height()));
  header.push_back(8);  // bit depth
  header.push_back(2);  // colour type: RGB
  header.push_back(0);  // compression
  header.push_back(0);  // filter
  header.push_back(0);  // no interlace
  PutPngChunk(out, "IHDR", header);
  PutPngChunk(out, "IDAT", z);
  PutPngChunk(out, "IEND", {});
  return out;
}

Bytes EncodeIco(const std::vector<const Canvas*>& pictures) {
  Bytes images;
  std::vector<uint32_t> sizes;
  for (const Canvas* picture : pictures) {
    // One mask bit per texel, each row rounded up to 4 bytes: widths 16 and 32 take 4 bytes, 48
    // takes 8.
    const uint32_t maskRow = ((static_cast<uint32_t>(picture->width()) + 31) / 32) * 4;
    const uint32_t maskBytes = maskRow * picture->height();
    const size_t start = images.size();
    // An icon's header gives twice the picture's height, counting the colour rows and the mask
    // rows together.
    platform::AppendBmp24Image(images, Pixels(*picture), picture->width(), picture->height(),
                               picture->height() * 2, maskBytes);
    images.insert(images.end(), maskBytes, 0);  // every texel opaque
    sizes.push_back(static_cast<uint32_t>(images.size() - start));
  }
  Bytes out;
  PutLe16(out, 0);
  PutLe16(out, 1);  // icon
  PutLe16(out, static_cast<uint32_t>(pictures.size()));
  // The pictures follow a 6-byte header and one 16-byte entry each, so with two pictures the first
  // starts at byte 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    // The size field is one byte; 256 becomes 0, which the format reads as 256.
    out.push_back(static_cast<uint8_t>(pictures[i]->width()));
    out.push_back(static_cast<uint8_t>(pictures[i]->height()));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe16(out, 1);   // planes
    PutLe16(out, 24);  // bits per pixel
    PutLe32(out, sizes[i]);
    PutLe32(out, offset);
    offset += sizes[i];
  }
  out.insert(out.end(), images.begin(), images.end());
  return out;
}

Bytes EncodeWav(const std::vector<int16_t>& samples, uint32_t sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * 2;
  Bytes out;
  PutText(out, "RIFF");
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
  PutLe32(out, 36 + dataBytes);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, sampleRate);
  PutLe32(out, sampleRate * 2);
  PutLe16(out, 2);   // block align
  PutLe16(out, 16);  // bits per sample
  PutText(out, "data");
  PutLe32(out, dataBytes);
  for (int16_t s : samples) PutLe16(out, static_cast<uint16_t>(s));
  return out;
}
