// SPDX-License-Identifier: MIT
// Small RIFF/WAV files built byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wav {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// A chunk: id, declared size (the payload's by default), payload, pad byte when odd.
inline Bytes Chunk(const char* id, const Bytes& payload, int64_t declared = -1,
                   bool pad = true) {
  Bytes b;
  PutId(b, id);
  Put32(b, declared < 0 ? static_cast<uint32_t>(payload.size())
                        : static_cast<uint32_t>(declared));
  b.insert(b.end(), payload.begin(), payload.end());
  if (pad && payload.size() % 2 == 1) b.push_back(0);
  return b;
}

// A RIFF form holding the chunks; the declared size covers them unless given.
inline Bytes Riff(const char* form, const std::vector<Bytes>& chunks, int64_t declared = -1) {
  Bytes body;
  PutId(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutId(b, "RIFF");
  Put32(b, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The payload of a "fmt " chunk: 16 bytes, or 18 with the extra-size field.
inline Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                    bool eighteen = false, uint16_t extra = 0) {
  Bytes b;
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * block);
  Put16(b, block);
  Put16(b, bits);
  if (eighteen) Put16(b, extra);
  return b;
}

inline Bytes Samples(size_t count, uint8_t seed = 1) {
  Bytes b(count);
  for (size_t i = 0; i < count; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

// A PCM file: fmt (16 bytes) then data.
inline Bytes Pcm(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
  return Riff("WAVE", {Chunk("fmt ", Format(1, channels, rate, bits)), Chunk("data", samples)});
}

}  // namespace wav
