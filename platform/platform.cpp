#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Platform* installed = nullptr;
}

void Install(Platform* platform) { installed = platform; }

Platform& Get() {
  if (installed == nullptr) {
    std::fputs("nakrulen: no platform installed\n", stderr);
    std::abort();
  }
  return *installed;
}

namespace sound {

bool IsAcceptedBufferFormat(const WaveFormat& format, uint32_t bufferBytes) {
  if (format.formatTag != FormatPcm) return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  if (format.channels != 1 && format.channels != 2) return false;
  if (format.samplesPerSec < 100 || format.samplesPerSec > 200000) return false;
  const uint32_t block = format.channels * (format.bitsPerSample / 8u);
  if (format.blockAlign != block) return false;
  if (format.avgBytesPerSec != format.samplesPerSec * block) return false;
  return bufferBytes > 0 && bufferBytes % block == 0;
}

}  // namespace sound
}  // namespace platform
