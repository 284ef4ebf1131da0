/*
 * Keeps one process-wide set of service pointers and hands them out by reference. The accessors
 * read the set afresh on each call and abort with the service's name when its pointer is null, so
 * a newly installed set counts from the next call on. Apart from that, a wave format is checked
 * for fields that agree with one another.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

Platform installed;

template <typename Service>
Service& Reach(Service* service, const char* name) {
  if (service == nullptr) {
    std::fprintf(stderr, "no %s service installed\n", name);
    std::abort();
  }
  return *service;
}

}  // namespace

// Copies the pointers alone: the service objects stay with the caller and must outlive their use
// here.
void Install(const Platform& services) { installed = services; }
void Uninstall() { installed = Platform{}; }
const Platform& Installed() { return installed; }

WindowService& Windows() { return Reach(installed.windows, "window"); }
DialogService& Dialogs() { return Reach(installed.dialogs, "dialog"); }
ClockService& Clock() { return Reach(installed.clock, "clock"); }
CursorService& Cursor() { return Reach(installed.cursor, "cursor"); }
ComService& Com() { return Reach(installed.com, "COM"); }
GraphicsService& Graphics() { return Reach(installed.graphics, "graphics"); }
InputService& Input() { return Reach(installed.input, "input"); }
SoundService& Sound() { return Reach(installed.sound, "sound"); }

namespace sound {

bool IsAcceptedBufferFormat(const WaveFormat& format, uint32_t bufferBytes) {
  if (format.formatTag != FormatPcm) return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  if (format.channels != 1 && format.channels != 2) return false;
  if (format.samplesPerSec < 100 || format.samplesPerSec > 200000) return false;
  // For 16-bit stereo the block is 2 * 2 = 4 bytes, so 44100 Hz must come with 176400 bytes per
  // second.
  const uint32_t block = format.channels * (format.bitsPerSample / 8u);
  if (format.blockAlign != block) return false;
  if (format.avgBytesPerSec != format.samplesPerSec * block) return false;
  return bufferBytes > 0 && bufferBytes % block == 0;
}

}  // namespace sound
}  // namespace platform
