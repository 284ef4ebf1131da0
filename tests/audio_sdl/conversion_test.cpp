// SPDX-License-Identifier: MIT
// Converting the sound buffers to the device's format (signed 16-bit stereo at 44100 Hz on
// SDL's dummy driver): the game's five sounds come out exactly as SDL's converter makes of
// each one whole, and no buffer's conversion takes more than a bounded amount of memory. A
// sound that would need more (a long one at a low rate: a 304 KB file at 100 Hz asks SDL
// for 2 GB) is left out, with one line on standard error, before any of it is taken.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/audio/sound_device.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/sound_format.h"

namespace sound = platform::sound;

namespace {

// Creates a buffer of the samples' size and fills it through Lock and Unlock, as a slot is
// filled; the creation's result.
platform::Result CreateFilled(sound::Device* device, const sound::WaveFormat& format,
                              const std::vector<uint8_t>& samples, sound::Buffer** buffer) {
  sound::BufferDescription description;
  description.size = 36;
  description.flags = 0xE2;
  description.bufferBytes = static_cast<uint32_t>(samples.size());
  description.format = &format;
  const platform::Result created = device->CreateSoundBuffer(description, buffer);
  if (created != sound::SoundOk) return created;
  void *region1 = nullptr, *region2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  EXPECT_EQ((*buffer)->Lock(0, description.bufferBytes, &region1, &bytes1, &region2, &bytes2,
                            sound::LockFromWriteCursor),
            sound::SoundOk);
  std::copy(samples.begin(), samples.end(), static_cast<uint8_t*>(region1));
  EXPECT_EQ((*buffer)->Unlock(region1, bytes1, region2, bytes2), sound::SoundOk);
  return created;
}

class Conversion : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::sdl::SetProgramName("nakrulen");
    ASSERT_EQ(platform::sdl::CreateSoundDevice(&device_), sound::SoundOk);
    int rate = 0, channels = 0;
    ASSERT_TRUE(platform::sdl::SoundDeviceFormat(device_, rate, channels));
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(channels, 2);
  }
  void TearDown() override {
    if (device_ != nullptr) device_->Release();
  }
  sound::Device* device_ = nullptr;
};

// The format and the samples of a PCM WAV file ("fmt " then "data").
struct Wave {
  sound::WaveFormat format;
  std::vector<uint8_t> samples;
};

Wave ReadWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(file.at(at) | file.at(at + 1) << 8); };
  auto u32 = [&](size_t at) { return uint32_t{u16(at)} | uint32_t{u16(at + 2)} << 16; };
  Wave wave;
  for (size_t at = 12; at + 8 <= file.size(); at += 8 + ((u32(at + 4) + 1) & ~1u)) {
    const std::string id(file.begin() + at, file.begin() + at + 4);
    if (id == "fmt ") {
      wave.format = PcmFormat(u16(at + 10), u32(at + 12), u16(at + 22));
    } else if (id == "data") {
      wave.samples.assign(file.begin() + at + 8, file.begin() + at + 8 + u32(at + 4));
    }
  }
  return wave;
}

// What SDL's converter makes of the samples as one piece.
std::vector<int16_t> ConvertedWhole(const Wave& wave) {
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(
      &cvt, wave.format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB,
      static_cast<Uint8>(wave.format.channels), static_cast<int>(wave.format.samplesPerSec),
      AUDIO_S16SYS, 2, 44100);
  EXPECT_GE(built, 0);
  std::vector<uint8_t> work(wave.samples.size() * static_cast<size_t>(cvt.len_mult));
  std::copy(wave.samples.begin(), wave.samples.end(), work.begin());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(wave.samples.size());
  if (built == 1) {
    EXPECT_EQ(SDL_ConvertAudio(&cvt), 0);
  }
  const size_t length = static_cast<size_t>(built == 1 ? cvt.len_cvt : cvt.len);
  std::vector<int16_t> samples(length / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(work[2 * i] | work[2 * i + 1] << 8);
  return samples;
}

TEST_F(Conversion, TheGamesSoundsComeOutAsSdlConvertsEachWhole) {
  for (const char* name : {"piko.wav", "ban.wav", "syu.wav", "gogo.wav", "ga.wav"}) {
    SCOPED_TRACE(name);
    const Wave wave = ReadWave(std::string(NAKRULEN_SOURCE_DIR) + "/res/" + name);
    ASSERT_FALSE(wave.samples.empty());
    ASSERT_NE(wave.format.samplesPerSec, 44100u) << "the test is of a resampled sound";
    sound::Buffer* buffer = nullptr;
    ASSERT_EQ(CreateFilled(device_, wave.format, wave.samples, &buffer), sound::SoundOk);
    std::vector<int16_t> played;
    ASSERT_TRUE(platform::sdl::ConvertedSamples(buffer, played));
    buffer->Release();
    EXPECT_EQ(played, ConvertedWhole(wave));
  }
}

// The process's memory, from /proc/self/status: what it holds now and the most it has held
// since the peak was last reset (VmRSS, VmHWM), in bytes.
uint64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0)
      return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) << 10;
  }
  return 0;
}

// Resets the peak to what is held now; false where the system does not let it.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

TEST_F(Conversion, NoBufferTakesMoreThan64MiBAndOneThatWouldIsLeftOutWithALine) {
  constexpr uint64_t MiB = uint64_t{1} << 20;
  struct Case {
    const char* name;
    sound::WaveFormat format;
    uint32_t bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"304 KB at 100 Hz, 8-bit mono", PcmFormat(1, 100, 8), 304000, false},  // 2 GB for SDL
      {"304 KB at 100 Hz, 16-bit stereo", PcmFormat(2, 100, 16), 304000, false},
      {"1 MiB at 8000 Hz, 8-bit mono", PcmFormat(1, 8000, 8), 1 << 20, false},
      {"300 KB at 8000 Hz, 8-bit mono", PcmFormat(1, 8000, 8), 300000, true},
      {"1 MiB at 22050 Hz, 16-bit mono", PcmFormat(1, 22050, 16), 1 << 20, true},
      {"1 MiB at 44100 Hz, 16-bit stereo", PcmFormat(2, 44100, 16), 1 << 20, true},
      {"1 MiB at 200000 Hz, 8-bit stereo", PcmFormat(2, 200000, 8), 1 << 20, true},
  };
  if (!ResetPeak()) GTEST_SKIP() << "the peak of memory cannot be reset here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> samples(c.bytes);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 37);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ResetPeak());
    const uint64_t before = StatusBytes("VmRSS");
    sound::Buffer* buffer = nullptr;
    const platform::Result created = CreateFilled(device_, c.format, samples, &buffer);
    const uint64_t peak = StatusBytes("VmHWM");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(peak - std::min(peak, before), 64 * MiB) << (peak - before) / MiB << " MiB";
    EXPECT_EQ(created == sound::SoundOk, c.accepted);
    EXPECT_EQ(buffer != nullptr, c.accepted);
    if (buffer != nullptr) {
      std::vector<int16_t> played;
      ASSERT_TRUE(platform::sdl::ConvertedSamples(buffer, played));
      const double seconds = static_cast<double>(c.bytes / c.format.blockAlign) /
                             c.format.samplesPerSec;
      EXPECT_NEAR(static_cast<double>(played.size()), seconds * 44100 * 2, 64);
      buffer->Release();
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said.rfind("nakrulen: a sound of ", 0), 0u) << said;
      EXPECT_NE(said.find(" MiB); it is left out\n"), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
  }
}

}  // namespace
