// SPDX-License-Identifier: MIT
// The smallest sound format a buffer accepts, for tests that only need slots to hold a
// sound so that their plays can be seen.
#pragma once

#include "platform/platform.h"

inline platform::sound::WaveFormat TinyPcmFormat() {
  platform::sound::WaveFormat format{};
  format.formatTag = platform::sound::FormatPcm;
  format.channels = 1;
  format.samplesPerSec = 11025;
  format.avgBytesPerSec = 11025;
  format.blockAlign = 1;
  format.bitsPerSample = 8;
  return format;
}
