// SPDX-License-Identifier: MIT
// Loading a PCM WAV file into a sound slot: read the format and the samples, create a
// static buffer of that format and copy the samples into it.
#include <cstdlib>
#include <cstring>

#include "audio/sound.h"
#include "platform/little_endian.h"
#include "platform/riff.h"

namespace {

using platform::riff::MakeFourCC;
constexpr platform::riff::FourCC WaveForm = MakeFourCC('W', 'A', 'V', 'E');
constexpr platform::riff::FourCC FormatChunk = MakeFourCC('f', 'm', 't', ' ');
constexpr platform::riff::FourCC DataChunk = MakeFourCC('d', 'a', 't', 'a');

constexpr uint32_t WaveFormatBytes = 18;
constexpr uint32_t BufferDescriptionSize = 36;
constexpr uint32_t SlotBufferFlags = platform::sound::caps::Static |
                                     platform::sound::caps::CtrlFrequency |
                                     platform::sound::caps::CtrlPan |
                                     platform::sound::caps::CtrlVolume;  // 0xE2

using platform::Little16;
using platform::Little32;

platform::sound::WaveFormat ParseWaveFormat(const uint8_t (&raw)[WaveFormatBytes]) {
  platform::sound::WaveFormat format;
  format.formatTag = Little16(raw + 0);
  format.channels = Little16(raw + 2);
  format.samplesPerSec = Little32(raw + 4);
  format.avgBytesPerSec = Little32(raw + 8);
  format.blockAlign = Little16(raw + 12);
  format.bitsPerSample = Little16(raw + 14);
  format.extraSize = Little16(raw + 16);
  return format;
}

}  // namespace

bool LoadSound(const char* fileName, int32_t slot) {
  if (slot < 0 || slot >= SoundSlotCount) return false;
  platform::ReleaseAndClear(soundSlots[slot]);
  return LoadWave(fileName, slot);
}

bool LoadWave(const char* fileName, int32_t slot) {
  platform::riff::Reader file;
  uint8_t* samples = nullptr;
  auto fail = [&]() {
    file.Close();
    std::free(samples);
    return false;
  };

  if (!file.Open(fileName)) return false;
  platform::riff::Chunk wave, format, data;
  if (!file.DescendRiff(wave, WaveForm)) return fail();
  if (!file.DescendChunk(format, FormatChunk, wave)) return fail();
  // Always 18 bytes, whatever the chunk declares: after a 16-byte PCM chunk the last two
  // are the start of the next chunk, which PCM does not look at.
  uint8_t raw[WaveFormatBytes];
  if (file.Read(raw, WaveFormatBytes) != WaveFormatBytes) return fail();
  const platform::sound::WaveFormat waveFormat = ParseWaveFormat(raw);
  if (waveFormat.formatTag != platform::sound::FormatPcm) return fail();
  if (!file.Ascend(format)) return fail();
  // Searched from the end of "fmt ", so "data" must come after it.
  if (!file.DescendChunk(data, DataChunk, wave)) return fail();
  // A size the file cannot hold would fail to read anyway: refuse it before taking the
  // memory for it.
  if (data.size > file.Remaining()) return fail();
  samples = static_cast<uint8_t*>(std::malloc(data.size > 0 ? data.size : 1));
  if (samples == nullptr) return fail();
  if (file.Read(samples, data.size) != data.size) return fail();
  file.Close();

  if (!CreateSlotBuffer(slot, data.size, waveFormat)) {
    std::free(samples);
    return false;
  }
  if (!FillSlotBuffer(soundSlots[slot], samples, data.size)) {
    std::free(samples);
    return false;  // the buffer stays in its slot, unfilled
  }
  std::free(samples);
  return true;
}

bool CreateSlotBuffer(int32_t slot, uint32_t size, const platform::sound::WaveFormat& format) {
  if (soundDevice == nullptr || slot < 0 || slot >= SoundSlotCount) return false;
  platform::sound::BufferDescription description{};
  description.size = BufferDescriptionSize;
  description.flags = SlotBufferFlags;
  description.bufferBytes = size;
  description.reserved = 0;
  description.format = &format;
  return soundDevice->CreateSoundBuffer(description, &soundSlots[slot]) ==
         platform::sound::SoundOk;
}

bool FillSlotBuffer(platform::sound::Buffer* buffer, const uint8_t* samples, uint32_t size) {
  using namespace platform::sound;
  if (buffer == nullptr) return false;
  void* region1 = nullptr;
  void* region2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  platform::Result result =
      buffer->Lock(0, size, &region1, &bytes1, &region2, &bytes2, LockFromWriteCursor);
  if (result == BufferLost) {
    buffer->Restore();
    result = buffer->Lock(0, size, &region1, &bytes1, &region2, &bytes2, LockFromWriteCursor);
  }
  if (result != SoundOk) return false;
  // The two regions together never cover more than was asked for; copy no more than the
  // samples hold in any case.
  const uint32_t copy1 = bytes1 < size ? bytes1 : size;
  const uint32_t copy2 = bytes2 < size - copy1 ? bytes2 : size - copy1;
  if (copy1 > 0 && region1 != nullptr) std::memcpy(region1, samples, copy1);
  if (copy2 > 0 && region2 != nullptr) std::memcpy(region2, samples + copy1, copy2);
  return buffer->Unlock(region1, bytes1, region2, bytes2) == SoundOk;
}
