// SPDX-License-Identifier: MIT
// PCM sound formats for tests: any channels, rate and bits, and the smallest one a buffer
// accepts, for tests that only need slots to hold a sound so that their plays can be seen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

inline platform::sound::WaveFormat PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  platform::sound::WaveFormat format{};
  format.formatTag = platform::sound::FormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  format.bitsPerSample = bits;
  return format;
}

inline platform::sound::WaveFormat TinyPcmFormat() { return PcmFormat(1, 11025, 8); }
