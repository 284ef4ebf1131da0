// SPDX-License-Identifier: MIT
// Sound slots, WAV loading and the music performance on the memory platform, with WAV
// files written by the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_probe.h"
#include "app/state/shell_state.h"
#include "audio/sound.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"
#include "tests/support/scratch_dir.h"
#include "wav_fixture.h"

using platform::memory::MemoryBuffer;
using platform::memory::MemoryPlatform;
namespace sound = platform::sound;
using wav::Bytes;
using wav::Chunk;
using wav::Format;
using wav::Riff;

namespace {

// Gives null for an empty slot, and also if the slot held some other kind of buffer.
MemoryBuffer* Slot(int slot) { return dynamic_cast<MemoryBuffer*>(soundSlots[slot]); }

// Runs each test on its own memory platform, which logs the calls made to it and can be told to
// fail one. Tests compare that log and the slots, and TearDown checks that nothing was left
// unreleased.
class Sound : public testing::Test {
 protected:
  // The platform must be installed before InitSound uses it. The window number 7 turns up again in
  // the logged SetCooperativeLevel line.
  void SetUp() override {
    platform::Install(mem.Services());
    ResetAppState();
    mainWindow = 7;
    ASSERT_TRUE(InitSound());
  }
  // Music goes before sound, as in the shutdown order tested below. The checks run while the
  // platform is still installed and its buffers can be looked at.
  void TearDown() override {
    ReleaseMusic();
    ReleaseSounds();
    for (SoundSlot slot : soundSlots) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(soundDevice, nullptr);
    for (const auto& buffer : mem.sound.Buffers()) EXPECT_TRUE(buffer->released());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(mem.Errors().empty()) << mem.Errors().front();
    platform::Uninstall();
    ResetGameGlobals();
  }

  // Writes the bytes to a file and loads that. The name is the same each time, so a later call
  // replaces the earlier file.
  bool Load(const Bytes& file, int slot = 0) { return LoadSound(dir.Write("s.wav", file).c_str(), slot); }

  MemoryPlatform mem;
  testsupport::ScratchDir dir;
};

// These two lines come from the InitSound call in SetUp.
TEST_F(Sound, InitSoundOpensTheDeviceForTheMainWindow) {
  EXPECT_EQ(mem.Log(), (std::vector<std::string>{"DirectSoundCreate",
                                                 "SetCooperativeLevel Sound 7 1"}));
  EXPECT_NE(soundDevice, nullptr);
}

TEST_F(Sound, AcceptedFilesLoadTheirSamplesWithTheirFormat) {
  struct Case {
    const char* what;
    Bytes file;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    Bytes samples;
    // A 16-byte format block ends before this field, so the two bytes that follow it show up here:
    // "da" reads as 0x6164 and "LI" as 0x494C. An 18-byte block holds its own value, 0.
    uint16_t extraSize;
  };
  const Bytes s6 = wav::Samples(6), s8 = wav::Samples(8, 3), s12 = wav::Samples(12, 5);
  const Case cases[] = {
      {"16-byte fmt, 8-bit mono", wav::Pcm(1, 11025, 8, s6), 1, 11025, 8, s6,
       'd' | 'a' << 8},  // the two bytes after the chunk: the next chunk's id
      {"16-bit stereo", wav::Pcm(2, 44100, 16, s8), 2, 44100, 16, s8, 'd' | 'a' << 8},
      {"8-bit stereo", wav::Pcm(2, 22050, 8, s6), 2, 22050, 8, s6, 'd' | 'a' << 8},
      {"16-bit mono", wav::Pcm(1, 22050, 16, s12), 1, 22050, 16, s12, 'd' | 'a' << 8},
      {"18-byte fmt", Riff("WAVE", {Chunk("fmt ", Format(1, 1, 22050, 16, true, 0)),
                                    Chunk("data", s8)}),
       1, 22050, 16, s8, 0},
      {"odd chunk before data",
       Riff("WAVE", {Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("LIST", wav::Samples(3)),
                     Chunk("data", s6)}),
       1, 8000, 8, s6, 'L' | 'I' << 8},
      {"odd chunks before fmt and data",
       Riff("WAVE", {Chunk("junk", wav::Samples(5)), Chunk("fmt ", Format(1, 2, 8000, 16, true)),
                     Chunk("fact", wav::Samples(1)), Chunk("data", s8)}),
       2, 8000, 16, s8, 0},
      {"another RIFF form first",
       [&] {
         // The first form also has a data chunk but is not WAVE. Loading works only if the search
         // goes on past its end to the second form.
         Bytes b = Riff("AVI ", {Chunk("data", s6)});
         const Bytes w = wav::Pcm(1, 8000, 8, s6);
         b.insert(b.end(), w.begin(), w.end());
         return b;
       }(),
       1, 8000, 8, s6, 'd' | 'a' << 8},
  };
  for (const Case& c : cases) {
    // The cases share slot 2, so each one after the first also tests a reload. The old buffer's id
    // is still read after its release, which works because the memory platform keeps released
    // buffers.
    MemoryBuffer* previous = Slot(2);
    mem.ClearLog();
    ASSERT_TRUE(Load(c.file, 2)) << c.what;
    MemoryBuffer* buffer = Slot(2);
    ASSERT_NE(buffer, nullptr) << c.what;
    const sound::BufferDescription& d = buffer->description();
    EXPECT_EQ(d.size, 36u) << c.what;
    EXPECT_EQ(d.flags, 0xE2u) << c.what;
    EXPECT_EQ(d.bufferBytes, c.samples.size()) << c.what;
    EXPECT_EQ(d.reserved, 0u) << c.what;
    for (uint8_t b : d.algorithm3d) EXPECT_EQ(b, 0) << c.what;
    const sound::WaveFormat& f = buffer->format();
    EXPECT_EQ(f.formatTag, 1) << c.what;
    EXPECT_EQ(f.channels, c.channels) << c.what;
    EXPECT_EQ(f.samplesPerSec, c.rate) << c.what;
    EXPECT_EQ(f.bitsPerSample, c.bits) << c.what;
    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes, and at 44100 samples per second the next
    // field is 176400.
    EXPECT_EQ(f.blockAlign, c.channels * c.bits / 8) << c.what;
    EXPECT_EQ(f.avgBytesPerSec, c.rate * f.blockAlign) << c.what;
    EXPECT_EQ(f.extraSize, c.extraSize) << c.what;
    EXPECT_EQ(buffer->bytes(), c.samples) << c.what;
    const std::string n = std::to_string(buffer->id());
    std::vector<std::string> expected;
    // The old buffer must go before the new one is created, so its line comes first. The first
    // case finds the slot empty and expects no such line.
    if (previous != nullptr) expected.push_back("Release Buffer " + std::to_string(previous->id()));
    const std::vector<std::string> made = {
                  "CreateSoundBuffer 36 0xe2 " + std::to_string(c.samples.size()) + " 1 " +
                      std::to_string(c.channels) + " " + std::to_string(c.rate) + " " +
                      std::to_string(c.bits),
                  "Lock " + n + " 0 " + std::to_string(c.samples.size()) + " 0x1",
                  "Unlock " + n + " " + std::to_string(c.samples.size()) + " 0"};
    expected.insert(expected.end(), made.begin(), made.end());
    // The whole log is compared, so an additional call or another order fails as well: create,
    // lock the full length once, unlock the full length.
    EXPECT_EQ(mem.Log(), expected) << c.what;
  }
}

TEST_F(Sound, RefusedFilesLeaveTheSlotEmpty) {
  const Bytes s8 = wav::Samples(8);
  const Bytes fmt = Chunk("fmt ", Format(1, 1, 8000, 16));
  // Apart from the tag the file is well formed, so only the tag can be the reason for a refusal.
  auto withTag = [&](uint16_t tag) {
    return Riff("WAVE", {Chunk("fmt ", Format(tag, 1, 8000, 16, true)), Chunk("data", s8)});
  };
  Bytes notRiff = wav::Pcm(1, 8000, 16, s8);
  // One changed byte is the only difference from a file that would load.
  notRiff[0] = 'X';
  Bytes truncated = wav::Pcm(1, 8000, 16, wav::Samples(100));
  // The chunk still declares 100 bytes while 99 are left in the file.
  truncated.resize(truncated.size() - 1);
  struct Case {
    const char* what;
    Bytes file;
    bool bufferMade;  // refused by the device rather than by the reader
  };
  const Case cases[] = {
      {"format tag 2", withTag(2), false},
      {"format tag 3", withTag(3), false},
      {"format tag 0xFFFE", withTag(0xFFFE), false},
      {"data before fmt", Riff("WAVE", {Chunk("data", s8), fmt}), false},
      {"no data", Riff("WAVE", {fmt}), false},
      {"no fmt", Riff("WAVE", {Chunk("data", s8)}), false},
      {"data one byte short", truncated, false},
      {"form other than WAVE", Riff("WAVX", {fmt, Chunk("data", s8)}), false},
      {"not a RIFF file", notRiff, false},
      {"empty file", Bytes{}, false},
      {"header only", Riff("WAVE", {}), false},
      {"fmt cut short at the end of the file",
       [] {
         Bytes b = Riff("WAVE", {Chunk("fmt ", Format(1, 1, 8000, 16))});
         return b;  // 16 bytes of format, then nothing: 18 cannot be read
       }(),
       false},
      {"data past the end of the RIFF form",
       [&] {
         // The form's size is set before the data chunk is added, so the chunk is in the file but
         // outside its parent, where the search must not find it.
         Bytes b = Riff("WAVE", {fmt});
         const Bytes d = Chunk("data", s8);
         b.insert(b.end(), d.begin(), d.end());
         return b;
       }(),
       false},
      {"chunk skipped past the file's end",
       Riff("WAVE", {fmt, Chunk("junk", wav::Samples(4), 0x7FFFFFF0), Chunk("data", s8)}),
       false},
      {"24 bits per sample", Riff("WAVE", {Chunk("fmt ", Format(1, 1, 8000, 24)),
                                           Chunk("data", wav::Samples(9))}),
       false},
      {"empty data", Riff("WAVE", {fmt, Chunk("data", {})}), false},
  };
  for (const Case& c : cases) {
    mem.ClearLog();
    EXPECT_FALSE(Load(c.file, 4)) << c.what;
    EXPECT_EQ(soundSlots[4], nullptr) << c.what;
    // Without a Lock the refusal came before any samples were copied.
    EXPECT_FALSE(mem.HasLine("Lock")) << c.what;
  }
  EXPECT_FALSE(LoadSound(dir.File("missing.wav").c_str(), 4));
  EXPECT_FALSE(LoadSound(dir.path().c_str(), 4));  // a folder
  EXPECT_EQ(soundSlots[4], nullptr);
  // A refused load leaves a slot that can still be played without effect, so callers need not
  // remember which loads failed.
  PlaySound(4);
  EXPECT_FALSE(mem.HasLine("Play"));
}

TEST_F(Sound, AHugeDeclaredSizeInASmallFileTakesNoMemoryForIt) {
  // The first round declares the huge size on the chunk to be loaded, the second on one that has
  // to be skipped to look for data.
  for (const char* id : {"data", "junk"}) {
    Bytes file = Riff("WAVE", {Chunk("fmt ", Format(1, 1, 8000, 16, true)),
                               Chunk(id, wav::Samples(16), 0xFFFFFFF0)});
    // Written before the probe starts, so that the allocations for making the file are not
    // counted.
    const std::string path = dir.Write("huge.wav", file);
    allocation_probe::Start();
    const bool loaded = LoadSound(path.c_str(), 1);
    const size_t largest = allocation_probe::Stop();
    EXPECT_FALSE(loaded) << id;
    EXPECT_EQ(soundSlots[1], nullptr) << id;
    // The limit is 1 MiB, far above what a file with 16 sample bytes needs and far below the
    // almost 4 GiB it declares.
    EXPECT_LT(largest, size_t{1} << 20) << id;
  }
  // A RIFF form declaring more than the file holds, around a good file, still loads.
  Bytes file = wav::Pcm(1, 8000, 16, wav::Samples(8));
  // Little-endian, so these bytes and the next make the form's size 0x7FFFFFFF. The data chunk
  // inside is complete, and that is what counts.
  file[4] = file[5] = file[6] = 0xFF;
  file[7] = 0x7F;
  EXPECT_TRUE(Load(file, 1));
}

TEST_F(Sound, SlotsOutsideZeroToFifteenAreRefused) {
  const Bytes good = wav::Pcm(1, 8000, 8, wav::Samples(4));
  // Fills both ends of the valid range, so a wrong slot number that reached either of them would
  // be noticed.
  ASSERT_TRUE(Load(good, 15));
  ASSERT_TRUE(Load(good, 0));
  mem.ClearLog();
  // 16 and -1 lie just outside the range, the other two far outside it.
  for (int slot : {16, -1, 1000, INT32_MIN}) {
    EXPECT_FALSE(Load(good, slot)) << slot;
    PlaySound(slot);
  }
  // Not even a release was logged, so the slot number is checked before anything is done.
  EXPECT_TRUE(mem.Log().empty());
  EXPECT_NE(soundSlots[0], nullptr);
  EXPECT_NE(soundSlots[15], nullptr);
}

TEST_F(Sound, AReloadReleasesTheOldBufferFirstSoAFailureLeavesTheSlotEmpty) {
  ASSERT_TRUE(Load(wav::Pcm(1, 8000, 8, wav::Samples(4)), 3));
  MemoryBuffer* old = Slot(3);
  ASSERT_TRUE(Load(wav::Pcm(2, 8000, 8, wav::Samples(8)), 3));
  EXPECT_TRUE(old->released());
  old = Slot(3);
  // Cleared so that the release of the old buffer must be the first thing the failing load does.
  mem.ClearLog();
  // A form with no chunks fails in the reader. The old sound is gone by then and does not come
  // back.
  EXPECT_FALSE(Load(Riff("WAVE", {}), 3));
  EXPECT_EQ(mem.Log().front(), "Release Buffer " + std::to_string(old->id()));
  EXPECT_TRUE(old->released());
  EXPECT_EQ(soundSlots[3], nullptr);
}

TEST_F(Sound, FillingRestoresALostBufferOnceAndKeepsAnUnfilledBuffer) {
  const Bytes samples = wav::Samples(8);
  const Bytes file = wav::Pcm(1, 8000, 16, samples);
  // Lost once: restored, locked again, filled.
  mem.Fail("Lock", sound::BufferLost);
  mem.ClearLog();
  ASSERT_TRUE(Load(file, 0));
  EXPECT_EQ(Slot(0)->bytes(), samples);
  const std::string n = std::to_string(Slot(0)->id());
  // One line for the lock that failed and one for the retry.
  EXPECT_EQ(mem.FindLines("Lock").size(), 2u);
  // The inner search finds the first Lock and the outer one starts behind it, so the Restore is
  // compared with the second.
  EXPECT_LT(mem.IndexOf("Restore " + n), mem.IndexOf("Lock", mem.IndexOf("Lock") + 1));
  // Lost twice, or failing otherwise, or failing to unlock: false, the buffer stays in its
  // slot, unfilled, and plays like any other.
  struct Case {
    const char* rule;
    platform::Result result;
    int times;
    // A buffer lost twice is restored only once, so the retry cannot go on for ever. Other errors
    // are not retried at all.
    int restores;
  };
  const Case cases[] = {
      {"Lock", sound::BufferLost, 2, 1},
      {"Lock", sound::InvalidParam, 1, 0},
      {"Unlock", sound::InvalidParam, 1, 0},
  };
  for (const Case& c : cases) {
    mem.ClearLog();
    mem.Fail(c.rule, c.result, c.times);
    EXPECT_FALSE(Load(file, 5)) << c.rule;
    ASSERT_NE(Slot(5), nullptr) << c.rule;
    // The buffer has its full length but holds zeros, since no samples arrived.
    EXPECT_EQ(Slot(5)->bytes(), Bytes(samples.size(), 0)) << c.rule;
    EXPECT_EQ(mem.CountLines("Restore"), c.restores) << c.rule;
    PlaySound(5);
    EXPECT_EQ(mem.CountLines("Play"), 1) << c.rule;
  }
}

TEST_F(Sound, PlaySoundRewindsAndPlaysOnceAndAnEmptySlotIsSilent) {
  ASSERT_TRUE(Load(wav::Pcm(1, 8000, 8, wav::Samples(40)), 2));
  ASSERT_TRUE(Load(wav::Pcm(1, 8000, 8, wav::Samples(40)), 4));
  MemoryBuffer* two = Slot(2);
  const std::string n = std::to_string(two->id());
  mem.ClearLog();
  // An empty slot makes no call at all, not even a rewind.
  PlaySound(7);  // empty
  EXPECT_TRUE(mem.Log().empty());
  // The submarine fires and dashes in one step: the second call restarts the first.
  two->SetCurrentPosition(20);
  mem.ClearLog();
  PlaySound(2);
  PlaySound(2);
  // Each call sets the position to 0 before playing. The position was moved to 20 above, so a
  // missing rewind would show in the recorded plays too.
  EXPECT_EQ(mem.Log(), (std::vector<std::string>{
                           "SetCurrentPosition " + n + " 0", "Play " + n + " 0 0 0x0",
                           "SetCurrentPosition " + n + " 0", "Play " + n + " 0 0 0x0"}));
  ASSERT_EQ(mem.sound.Plays().size(), 2u);
  for (const auto& play : mem.sound.Plays()) {
    EXPECT_EQ(play.buffer, two);  // one buffer: one sound, restarted
    EXPECT_EQ(play.position, 0u);
  }
  // Different slots are different buffers and mix.
  PlaySound(4);
  ASSERT_EQ(mem.sound.Plays().size(), 3u);
  EXPECT_NE(mem.sound.Plays()[2].buffer, two);
  // Results are not examined: a failing play is just silent.
  mem.Fail("Play", sound::BufferLost);
  PlaySound(2);
  // The failed call is not recorded, so there are still two plays of slot 2 and one of slot 4.
  EXPECT_EQ(mem.sound.Plays().size(), 3u);
}

// The fixture cannot be used here, because its SetUp requires InitSound to succeed.
TEST(SoundStartUp, WithoutADeviceEverySlotStaysEmpty) {
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  MemoryPlatform mem;
  platform::Install(mem.Services());
  ResetAppState();
  testsupport::ScratchDir dir;
  const std::string good = dir.Write("good.wav", wav::Pcm(1, 8000, 8, wav::Samples(4)));
  mem.Fail("DirectSoundCreate", sound::NoDriver);
  EXPECT_FALSE(InitSound());
  EXPECT_EQ(soundDevice, nullptr);
  // The file is good, so the missing device is the only reason to refuse it.
  for (int slot = 0; slot < 5; ++slot) EXPECT_FALSE(LoadSound(good.c_str(), slot));
  for (SoundSlot slot : soundSlots) EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(mem.HasLine("CreateSoundBuffer"));
  PlaySound(0);
  // Must cope with having neither buffers nor a device to release.
  ReleaseSounds();
  EXPECT_TRUE(mem.Errors().empty());
  platform::Uninstall();
}

TEST(SoundStartUp, AFailedCooperativeLevelKeepsTheDevice) {
  MemoryPlatform mem;
  platform::Install(mem.Services());
  mem.Fail("SetCooperativeLevel Sound", sound::InvalidParam);
  EXPECT_FALSE(InitSound());
  // InitSound returned false and yet left a device behind, so ReleaseSounds is needed after a
  // failure as well.
  EXPECT_NE(soundDevice, nullptr);
  ReleaseSounds();
  EXPECT_EQ(soundDevice, nullptr);
  EXPECT_EQ(mem.Log().back(), "Release SoundDevice");
  EXPECT_TRUE(mem.Errors().empty());
  platform::Uninstall();
}

TEST(SoundStartUp, StartUpAndShutdownOrder) {
  // Declared before the other locals, so its destructor runs after theirs, also when the ASSERT
  // below leaves the test early.
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  MemoryPlatform mem;
  platform::Install(mem.Services());
  ResetAppState();
  mainWindow = 3;
  testsupport::ScratchDir dir;
  // Must come before InitMusic, which fails without it, as the last test shows.
  mem.com.CoInitialize();
  InitSound();
  for (int slot = 0; slot < 5; ++slot) {
    const std::string file =
        dir.Write(std::to_string(slot) + ".wav", wav::Pcm(1, 8000, 8, wav::Samples(4 + slot)));
    LoadSound(file.c_str(), slot);
  }
  EXPECT_TRUE(InitMusic());
  ASSERT_EQ(mem.com.Performances().size(), 1u);
  // The performance uses the same device as the sounds, which is why the music is released first.
  EXPECT_EQ(mem.com.Performances()[0]->soundDevice(), soundDevice);
  EXPECT_EQ(musicPerformance, mem.com.Performances()[0].get());
  EXPECT_EQ(musicLoader, mem.com.Loaders()[0].get());
  ReleaseMusic();
  ReleaseSounds();
  std::vector<std::string> expected = {"CoInitialize", "DirectSoundCreate",
                                       "SetCooperativeLevel Sound 3 1"};
  for (int slot = 0; slot < 5; ++slot) {
    // Buffers are numbered from 0 in the order they are made, so here the number equals the slot.
    const std::string n = std::to_string(slot), bytes = std::to_string(4 + slot);
    expected.push_back("CreateSoundBuffer 36 0xe2 " + bytes + " 1 1 8000 8");
    expected.push_back("Lock " + n + " 0 " + bytes + " 0x1");
    expected.push_back("Unlock " + n + " " + bytes + " 0");
  }
  // Shutdown stops the music, releases the loader before the performance, then the buffers from
  // slot 0 upwards, and the device last.
  for (const char* line : {"CoCreateInstance Performance", "Init 1 3", "AddPort",
                           "CoCreateInstance Loader", "Stop", "Release Loader",
                           "Release Performance", "Release Buffer 0", "Release Buffer 1",
                           "Release Buffer 2", "Release Buffer 3", "Release Buffer 4",
                           "Release SoundDevice"}) {
    expected.push_back(line);
  }
  EXPECT_EQ(mem.Log(), expected);
  EXPECT_EQ(musicPerformance, nullptr);
  EXPECT_EQ(musicLoader, nullptr);
  EXPECT_EQ(soundDevice, nullptr);
  EXPECT_TRUE(mem.Errors().empty());
  platform::Uninstall();
}

TEST(Music, AFailingStepReturnsFalseAndKeepsWhatWasMadeForReleaseMusic) {
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  struct Case {
    const char* rule;
    bool performance, loader;  // what exists afterwards
    bool result;
  };
  // The rows follow the order of InitMusic's steps. A failure ends the work there, so the loader,
  // made last, exists only in the first row.
  const Case cases[] = {
      {nullptr, true, true, true},
      {"CoCreateInstance Performance", false, false, false},
      {"Init", true, false, false},
      {"AddPort", true, false, false},
      {"CoCreateInstance Loader", true, false, false},
  };
  for (const Case& c : cases) {
    // A new platform for each case starts with no performances, so index 0 below is the one this
    // case made.
    MemoryPlatform mem;
    platform::Install(mem.Services());
    ResetAppState();
    mem.com.CoInitialize();
    if (c.rule != nullptr) mem.Fail(c.rule, platform::Fail);
    const std::string what = c.rule ? c.rule : "none";
    EXPECT_EQ(InitMusic(), c.result) << what;
    EXPECT_EQ(musicPerformance != nullptr, c.performance) << what;
    EXPECT_EQ(musicLoader != nullptr, c.loader) << what;
    if (c.performance) {
      // InitSound was not called, so there is no device to hand over. The first row shows that
      // InitMusic succeeds all the same.
      EXPECT_EQ(mem.com.Performances()[0]->soundDevice(), nullptr) << what;
    }
    mem.ClearLog();
    ReleaseMusic();
    std::vector<std::string> expected;
    if (c.performance) expected.push_back("Stop");
    if (c.loader) expected.push_back("Release Loader");
    if (c.performance) expected.push_back("Release Performance");
    EXPECT_EQ(mem.Log(), expected) << what;
    ReleaseMusic();  // again: nothing left
    // The log was not cleared in between, so matching the same lines again means that the second
    // call added none.
    EXPECT_EQ(mem.Log(), expected) << what;
    EXPECT_TRUE(mem.Errors().empty()) << what;
    platform::Uninstall();
  }
}

TEST(Music, WithoutComTheObjectsAreMissing) {
  MemoryPlatform mem;
  platform::Install(mem.Services());
  EXPECT_FALSE(InitMusic());
  EXPECT_EQ(musicPerformance, nullptr);
  // Nothing was created, and releasing that nothing must not be reported as an error.
  ReleaseMusic();
  EXPECT_TRUE(mem.Errors().empty());
  platform::Uninstall();
}

}  // namespace
