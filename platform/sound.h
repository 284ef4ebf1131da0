// SPDX-License-Identifier: MIT
// Sound: a device with static buffers that are filled once and played from the start.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

namespace sound {
constexpr Result SoundOk = 0;
constexpr Result BufferLost = static_cast<Result>(0x88780096u);
constexpr Result BadFormat = static_cast<Result>(0x88780064u);
constexpr Result InvalidParam = InvalidArg;
constexpr Result NoDriver = static_cast<Result>(0x88780078u);
constexpr uint32_t CooperativeNormal = 1;
constexpr uint32_t LockFromWriteCursor = 0x1;
constexpr uint32_t LockEntireBuffer = 0x2;

namespace caps {
constexpr uint32_t Static = 0x02;
constexpr uint32_t CtrlFrequency = 0x20;
constexpr uint32_t CtrlPan = 0x40;
constexpr uint32_t CtrlVolume = 0x80;
}  // namespace caps

constexpr uint16_t FormatPcm = 1;

// The 18-byte wave format record as it stands in a file (little-endian on disk).
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

struct BufferDescription {
  uint32_t size = 0;  // 36
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;
  uint32_t reserved = 0;
  const WaveFormat* format = nullptr;
  uint8_t algorithm3d[16] = {};
};

// The one format check both implementations apply when a static buffer is created:
// PCM, 8 or 16 bits, 1 or 2 channels, 100..200000 Hz, consistent block align and byte rate,
// and a buffer size that is a whole number of blocks and not zero.
bool IsAcceptedBufferFormat(const WaveFormat& format, uint32_t bufferBytes);

class Buffer {
 public:
  virtual Result Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                      void** region2, uint32_t* bytes2, uint32_t flags) = 0;
  virtual Result Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) = 0;
  virtual Result Restore() = 0;
  virtual Result SetCurrentPosition(uint32_t position) = 0;
  virtual Result Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Buffer() = default;
};

class Device {
 public:
  virtual Result SetCooperativeLevel(WindowHandle window, uint32_t level) = 0;
  virtual Result CreateSoundBuffer(const BufferDescription& description, Buffer** buffer) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Device() = default;
};
}  // namespace sound

class SoundService {
 public:
  virtual ~SoundService() = default;

  virtual Result DirectSoundCreate(sound::Device** out) = 0;
};

// The installed sound service (platform/platform.h).
SoundService& Sound();

}  // namespace platform
