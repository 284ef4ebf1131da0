// SPDX-License-Identifier: MIT
// Numbers stored low byte first, as the game's file formats (BMP, RIFF/WAV) keep them.
#pragma once

#include <cstdint>

namespace platform {

inline uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t Little32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace platform
