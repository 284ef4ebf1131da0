// SPDX-License-Identifier: MIT
// The SDL sound device, run on SDL's own drivers without any sound hardware: "disk" writes
// what the device plays to a file, "dummy" discards it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/audio/sound_device.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sound_format.h"

namespace sound = platform::sound;

namespace {

sound::BufferDescription Description(const sound::WaveFormat& format, uint32_t bytes) {
  sound::BufferDescription description;
  description.size = 36;
  // The description keeps only the address of the format, so the caller's format has to stay alive
  // until CreateSoundBuffer has been called with it.
  description.flags = 0xE2;
  description.bufferBytes = bytes;
  description.format = &format;
  return description;
}

// Copies bytes into a buffer through Lock and Unlock, as a slot is filled.
void Fill(sound::Buffer* buffer, const std::vector<uint8_t>& bytes) {
  void *region1 = nullptr, *region2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  ASSERT_EQ(buffer->Lock(0, static_cast<uint32_t>(bytes.size()), &region1, &bytes1, &region2,
                         &bytes2, sound::LockFromWriteCursor),
            sound::SoundOk);
  // Only region1 is written below, so the lock must give the whole length in one piece. That holds
  // for a new buffer with its cursor at 0; a wrapped lock would make the copy run past region1.
  ASSERT_EQ(bytes1, bytes.size());
  ASSERT_EQ(bytes2, 0u);
  std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(region1));
  ASSERT_EQ(buffer->Unlock(region1, bytes1, region2, bytes2), sound::SoundOk);
}

// Rereads the whole file on each call, which lets the test poll it while the disk driver is still
// writing. A file that does not exist yet gives an empty vector, and an odd last byte is dropped
// until its partner arrives.
std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(raw.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Each char goes through uint8_t first, because a signed char would spread its sign bit over
    // the high byte. The bytes 0x9C 0xFF give 0xFF9C, which is -100.
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                      static_cast<uint8_t>(raw[2 * i + 1]) << 8);
  }
  return samples;
}

// Returns an index in samples, not frames. Empty or all-zero input gives samples.size(), so
// callers compare the result with the size before using it.
size_t FirstSound(const std::vector<int16_t>& samples) {
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] != 0) return i;
  }
  return samples.size();
}

// One effect in one source format and what the device must make of it (the device plays
// signed 16-bit stereo at 44100 Hz).
struct DiskCase {
  const char* name;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  // Source frames, one sample for each channel; 4410 at 44100 Hz and 2205 at 22050 Hz both last
  // 0.1 seconds.
  uint32_t frames;
};

class DiskOutput : public testing::TestWithParam<DiskCase> {};

// The bytes of a source buffer: never a zero sample, so the start of the effect can be
// found in the output.
std::vector<uint8_t> SourceBytes(const DiskCase& c) {
  std::vector<uint8_t> bytes;
  // i counts single samples across the channels, so in stereo the even values are left and the odd
  // ones right.
  for (uint32_t i = 0; i < c.frames * c.channels; ++i) {
    if (c.bits == 8) {
      // Unsigned 8-bit audio has its silence at 128. The values stay between 10 and 247, at least
      // 20 away from silence, so none wraps around a byte.
      bytes.push_back(static_cast<uint8_t>(i % 2 ? 128 + 20 + i % 100 : 128 - 20 - i % 100));
    } else {
      // Magnitudes run from 1000 to 19463 with alternating sign. In stereo the left channel is
      // negative and the right positive, so swapped channels would show. For i = 0 the value is
      // -1000, stored low byte first as 0x18 0xFC.
      const int16_t v = static_cast<int16_t>((i % 2 ? 1 : -1) * (1000 + 37 * (i % 500)));
      bytes.push_back(static_cast<uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
  }
  return bytes;
}

TEST_P(DiskOutput, PlayedEffectReachesTheOutputAfterSilence) {
  const DiskCase c = GetParam();
  const testsupport::ScratchDir scratch;
  const std::string path = scratch.File("audio.raw");
  // SDL reads these variables when it starts its audio, so they are set before the device is
  // created. The last argument 1 replaces a value left by another test in the same process.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

  sound::Device* device = nullptr;
  ASSERT_EQ(platform::sdl::CreateSoundDevice(&device), sound::SoundOk);
  ASSERT_NE(device, nullptr);
  int rate = 0, channels = 0;
  ASSERT_TRUE(platform::sdl::SoundDeviceFormat(device, rate, channels));
  ASSERT_EQ(rate, 44100);
  ASSERT_EQ(channels, 2);

  const sound::WaveFormat format = PcmFormat(c.channels, c.rate, c.bits);
  const std::vector<uint8_t> source = SourceBytes(c);
  sound::Buffer* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(
                Description(format, static_cast<uint32_t>(source.size())), &buffer),
            sound::SoundOk);
  Fill(buffer, source);

  // Let some silence reach the file first (the disk driver runs on its own thread).
  const auto quietUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // 8192 samples are 4096 stereo frames, about 93 ms. Running out of time does not fail here; the
  // check that start is above 0 catches a missing lead-in.
  while (ReadSamples(path).size() < 8192 && std::chrono::steady_clock::now() < quietUntil) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(buffer->SetCurrentPosition(0), sound::SoundOk);
  ASSERT_EQ(buffer->Play(0, 0, 0), sound::SoundOk);
  // The disk driver writes in real time; wait until the whole effect and some silence
  // after it are out (the file is written through stdio, so it lags a little).
  const size_t expectedSamples = static_cast<size_t>(c.frames) * 44100 / c.rate * 2;
  // For all three formats expectedSamples is 8820: 4410 frames times 2, or 2205 * 44100 / 22050 *
  // 2. Multiplying before dividing keeps the integer result exact.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<int16_t> sofar = ReadSamples(path);
    const size_t start = FirstSound(sofar);
    // An all-silent file has start equal to its size and keeps the loop waiting. Otherwise it ends
    // once more than 28820 samples follow the start: the effect and about 227 ms of silence.
    if (start < sofar.size() && sofar.size() > start + expectedSamples + 20000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  buffer->Release();
  device->Release();

  const std::vector<int16_t> out = ReadSamples(path);
  const size_t start = FirstSound(out);
  ASSERT_LT(start, out.size()) << "nothing but silence was played";
  EXPECT_GT(start, 0u) << "the output must start silent";
  EXPECT_EQ(start % 2, 0u) << "the effect starts on a frame";
  // Trimming zeros from the back leaves end one past the last nonzero sample. At an equal rate
  // that is the effect's true end, since its last source sample is not zero.
  size_t end = out.size();
  while (end > start && out[end - 1] == 0) --end;

  if (c.rate == 44100) {
    ASSERT_EQ(end - start, expectedSamples);
    for (size_t frame = 0; frame < c.frames; ++frame) {
      for (int ch = 0; ch < 2; ++ch) {
        // A mono sample is expected in both output channels. Frame 3, channel 1 reads source
        // sample 7 in stereo but 3 in mono.
        const size_t src = frame * c.channels + (c.channels == 2 ? ch : 0);
        int expected;
        if (c.bits == 16) {
          expected = static_cast<int16_t>(source[2 * src] | source[2 * src + 1] << 8);
        } else {
          // Moves silence from 128 to 0 and scales to 16 bits: the first byte, 108, becomes -5120.
          // The comparison below allows a difference of 2 for this widening, while 16-bit samples
          // must match exactly.
          expected = (source[src] - 128) * 256;
        }
        const int got = out[start + frame * 2 + ch];
        if (c.bits == 16) {
          ASSERT_EQ(got, expected) << "frame " << frame << " channel " << ch;
        } else {
          ASSERT_NEAR(got, expected, 2) << "frame " << frame << " channel " << ch;
        }
      }
    }
  } else {
    // Resampled: about twice the frames, and sound all through.
    EXPECT_NEAR(static_cast<double>(end - start), static_cast<double>(expectedSamples),
                expectedSamples * 0.05);
    // Resampled values are not compared one by one. Over half must lie beyond 500 either way,
    // which is half the smallest source magnitude, so a long gap in the effect would fail.
    size_t loud = 0;
    for (size_t i = start; i < end; ++i) loud += (out[i] > 500 || out[i] < -500);
    EXPECT_GT(loud, (end - start) / 2);
  }
}

// The first two cases need no resampling and take the sample-by-sample branch; the third takes the
// tolerant one. The name ends up in the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, DiskOutput,
    testing::Values(DiskCase{"Stereo16", 2, 44100, 16, 4410},
                    DiskCase{"Mono8", 1, 44100, 8, 4410},
                    DiskCase{"Mono16At22050", 1, 22050, 16, 2205}),
    [](const testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

TEST(SoundDevice, WithoutAudioItSaysSoOnceAndFails) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::sdl::SetProgramName("nakrulen");
  // The capture spans both failing calls, so the single newline counted at the end shows that the
  // second one prints nothing.
  testing::internal::CaptureStderr();
  sound::Device* device = reinterpret_cast<sound::Device*>(&device);  // must be cleared
  EXPECT_EQ(platform::sdl::CreateSoundDevice(&device), sound::NoDriver);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(platform::sdl::CreateSoundDevice(&device), sound::NoDriver);
  const std::string said = testing::internal::GetCapturedStderr();
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(said.rfind("nakrulen: no audio device (SDL: ", 0), 0u) << said;
  EXPECT_NE(said.find("); the game runs silent\n"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

class DummyDevice : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(platform::sdl::CreateSoundDevice(&device_), sound::SoundOk);
  }
  void TearDown() override {
    // device_ is null when SetUp could not create it or when the test has already released it.
    if (device_ != nullptr) device_->Release();
  }
  sound::Device* device_ = nullptr;
};

TEST_F(DummyDevice, BuffersOnlyOfAcceptedFormats) {
  struct Case {
    const char* what;
    sound::WaveFormat format;
    uint32_t bytes;
    bool accepted;
  };
  sound::WaveFormat adpcm = PcmFormat(1, 22050, 16);
  // Only the tag differs from an accepted format, so the refusal can come from nothing else.
  adpcm.formatTag = 2;
  sound::WaveFormat badAlign = PcmFormat(2, 22050, 16);
  // A 16-bit stereo frame takes 2 * 16 / 8 = 4 bytes, so 2 contradicts the other fields.
  badAlign.blockAlign = 2;
  // The sizes isolate the fault each case names: 300 and 600 bytes are 100 whole frames of 3 and 6
  // bytes, while 6 bytes are one and a half frames of 4.
  const Case cases[] = {
      {"16-bit stereo", PcmFormat(2, 44100, 16), 400, true},
      {"8-bit mono", PcmFormat(1, 11025, 8), 3, true},
      {"compressed", adpcm, 400, false},
      {"24 bits", PcmFormat(1, 22050, 24), 300, false},
      {"three channels", PcmFormat(3, 22050, 16), 600, false},
      {"no bytes", PcmFormat(1, 22050, 16), 0, false},
      {"half a block", PcmFormat(2, 22050, 16), 6, false},
      {"inconsistent block align", badAlign, 400, false},
  };
  for (const Case& c : cases) {
    // Starts null for each case, so the check below also shows that a refused creation hands out
    // no buffer.
    sound::Buffer* buffer = nullptr;
    const platform::Result result =
        device_->CreateSoundBuffer(Description(c.format, c.bytes), &buffer);
    EXPECT_EQ(result == sound::SoundOk, c.accepted) << c.what;
    EXPECT_EQ(buffer != nullptr, c.accepted) << c.what;
    if (buffer != nullptr) buffer->Release();
  }
}

TEST_F(DummyDevice, LockFromTheWriteCursorWrapsIntoTheSecondRegion) {
  const sound::WaveFormat format = PcmFormat(1, 22050, 16);
  sound::Buffer* buffer = nullptr;
  ASSERT_EQ(device_->CreateSoundBuffer(Description(format, 16), &buffer), sound::SoundOk);
  ASSERT_EQ(buffer->SetCurrentPosition(10), sound::SoundOk);
  void *region1 = nullptr, *region2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  // The lock starts at the cursor, 10, although the offset passed is 0. Of the 12 bytes, 6 fit
  // before the end at 16 and the other 6 continue from byte 0, hence region1 lies 10 bytes after
  // region2.
  ASSERT_EQ(buffer->Lock(0, 12, &region1, &bytes1, &region2, &bytes2,
                         sound::LockFromWriteCursor),
            sound::SoundOk);
  EXPECT_EQ(bytes1, 6u);
  EXPECT_EQ(bytes2, 6u);
  EXPECT_EQ(static_cast<uint8_t*>(region1) - static_cast<uint8_t*>(region2), 10);
  // A second lock while locked, and an unlock of other regions, are refused.
  void* other = nullptr;
  uint32_t otherBytes = 0;
  EXPECT_NE(buffer->Lock(0, 2, &other, &otherBytes, nullptr, nullptr, 0), sound::SoundOk);
  EXPECT_NE(buffer->Unlock(region2, bytes1, nullptr, 0), sound::SoundOk);
  // This succeeds only if the refused unlock above left the lock in place.
  EXPECT_EQ(buffer->Unlock(region1, bytes1, region2, bytes2), sound::SoundOk);
  // Out of range.
  EXPECT_NE(buffer->Lock(16, 2, &region1, &bytes1, &region2, &bytes2, 0), sound::SoundOk);
  // The range checks come after the unlock, so a lock still held cannot be the cause of the
  // refusal. Valid offsets and positions are 0 to 15, and a lock covers at most 16 bytes.
  EXPECT_NE(buffer->Lock(0, 17, &region1, &bytes1, &region2, &bytes2, 0), sound::SoundOk);
  EXPECT_NE(buffer->SetCurrentPosition(16), sound::SoundOk);
  // The whole buffer, from an offset.
  ASSERT_EQ(buffer->Lock(4, 0, &region1, &bytes1, &region2, &bytes2, sound::LockEntireBuffer),
            sound::SoundOk);
  // The byte count of 0 is ignored with this flag: 12 bytes run from offset 4 to the end, and the
  // remaining 4 come from the front.
  EXPECT_EQ(bytes1, 12u);
  EXPECT_EQ(bytes2, 4u);
  EXPECT_EQ(buffer->Unlock(region1, bytes1, region2, bytes2), sound::SoundOk);
  EXPECT_EQ(buffer->Play(0, 0, 0), sound::SoundOk);
  buffer->Release();
}

TEST_F(DummyDevice, BuffersOutliveTheReleasedDevice) {
  const sound::WaveFormat format = PcmFormat(2, 44100, 16);
  sound::Buffer* buffer = nullptr;
  ASSERT_EQ(device_->CreateSoundBuffer(Description(format, 4000), &buffer), sound::SoundOk);
  Fill(buffer, std::vector<uint8_t>(4000, 0x11));
  device_->Release();
  // Cleared so that TearDown does not release the device a second time.
  device_ = nullptr;
  EXPECT_EQ(buffer->SetCurrentPosition(0), sound::SoundOk);
  EXPECT_EQ(buffer->Play(0, 0, 0), sound::SoundOk);
  // 4000 bytes are 1000 frames, about 23 ms, so the sound has time to play with the device already
  // released. No output is compared; the calls just have to succeed.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  buffer->Release();
}

}  // namespace
