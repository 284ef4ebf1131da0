// SPDX-License-Identifier: MIT
// Bad resource files on the memory platform: a sprite sheet that is malformed or cannot be
// read is treated exactly like a missing one (a message box with the file name and an empty
// caption, the texture slot left empty, the game going on and drawing its quads without a
// texture), and a bad WAV file only leaves its own sound slot empty.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "audio/sound.h"
#include "game/object_pool.h"
#include "gfx/render_device.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "tests/support/game_globals.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using platform::memory::DrawKind;
using platform::memory::MemoryPlatform;

namespace {

const fs::path kResources = fs::path(NAKRULEN_SOURCE_DIR) / "res";
const char* const kSounds[] = {"piko.wav", "ban.wav", "syu.wav", "gogo.wav", "ga.wav"};
constexpr int kSpaceStep = 103;  // the title's prompt shows from here on
constexpr int kFirstPlayStep = 155;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void MakeFifo(const fs::path& path) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

// An 8-bit run-length BMP of that size whose pixel data ends at once (every texel skipped).
std::string EmptyRunLengthBmp(uint32_t width, uint32_t height) {
  std::string bytes(14 + 40 + 4 * 256 + 2, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 10, static_cast<uint32_t>(bytes.size() - 2));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, width);
  Put32(bytes, 22, height);
  bytes[26] = 1;  // planes
  bytes[28] = 8;  // bits per pixel
  bytes[30] = 1;  // 8-bit run-length compression
  bytes[bytes.size() - 1] = 1;  // 0 1: the end of the bitmap
  return bytes;
}

// What a run of the game with one bad file showed.
struct GameRun {
  bool started = false;
  std::vector<platform::memory::MessageBoxRecord> boxes;
  bool texture = false;
  bool sounds[5] = {};
  int steps = 0;
  int stepsWithQuads = 0;
  int texturedQuads = 0, untexturedQuads = 0;
  bool playing = false;  // the submarine was out in a game by the end
  std::vector<std::string> errors;
};

// A working folder with a copy of res/ for the game to run in; the repository's is never
// touched.
class BadResources : public ::testing::Test {
 protected:
  void TearDown() override {
    fs::current_path(home_);
    ResetGameGlobals();
  }

  // A fresh res/ holding the delivered files, then `spoil` changes one of them.
  void MakeResources(const std::function<void(const fs::path&)>& spoil) {
    std::error_code error;
    fs::permissions(dir_ / "res" / "image.bmp", fs::perms::owner_all, error);
    fs::remove_all(dir_ / "res");
    fs::create_directory(dir_ / "res");
    fs::copy_file(kResources / "image.bmp", dir_ / "res" / "image.bmp");
    for (const char* sound : kSounds) fs::copy_file(kResources / sound, dir_ / "res" / sound);
    spoil(dir_ / "res");
  }

  // Start-up as the game's, then `steps` steps with the application active; Space goes
  // down on the prompt and Z fires every 20 steps in the game. Shutdown at the end.
  GameRun RunGame(int steps) {
    GameRun run;
    ResetGameGlobals();
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    MemoryPlatform mem;
    mem.SetLogging(false);
    platform::Install(mem.Services());
    fs::current_path(dir_);
    run.started = StartUp();
    run.boxes = mem.dialogs.MessageBoxes();
    run.texture = textureSlots[0].texture != nullptr;
    for (int i = 0; i < 5; ++i) run.sounds[i] = soundSlots[i] != nullptr;
    if (run.started) {
      EXPECT_EQ(textureSlots[0].width, 256u);
      EXPECT_EQ(textureSlots[0].height, 256u);
      mem.windows.PostActivate(true);
      platform::Message message;
      while (mem.windows.PeekMessage(message)) mem.windows.DispatchMessage(message);
      for (int step = 1; step <= steps; ++step) {
        mem.input.ReleaseAllKeys();
        if (step == kSpaceStep) mem.input.SetKey(key::Space, true);
        if (step > kFirstPlayStep && step % 20 == 0) mem.input.SetKey(key::Z, true);
        RunStep();
        ++run.steps;
        int quads = 0;
        for (const platform::memory::DrawRecord& draw : mem.graphics.Draws()) {
          if (draw.kind != DrawKind::Quad) continue;
          ++quads;
          ++(draw.quad.texture < 0 ? run.untexturedQuads : run.texturedQuads);
        }
        if (quads > 0) ++run.stepsWithQuads;
      }
      run.playing = currentScene == 1 && playState == 1 && ObjectPool.slots[0].active &&
                    ObjectPool.slots[0].kind == 0;
      mem.cursor.ShowCursor(true);
      Shutdown();
    }
    run.errors = mem.Errors();
    platform::Uninstall();
    fs::current_path(home_);
    return run;
  }

  testsupport::ScratchDir scratch_;
  const fs::path dir_ = scratch_.path();
  const fs::path home_ = fs::current_path();
};

TEST_F(BadResources, AnUnusableSpriteSheetIsShownByNameAndTheGameGoesOnWithoutTexture) {
  const std::string sheet = ReadBytes(kResources / "image.bmp");
  ASSERT_GT(sheet.size(), 54u);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"missing", [](const fs::path& res) { fs::remove(res / "image.bmp"); }},
      {"zero bytes", [](const fs::path& res) { WriteBytes(res / "image.bmp", ""); }},
      {"truncated in the pixels",
       [&](const fs::path& res) { WriteBytes(res / "image.bmp", sheet.substr(0, 1000)); }},
      {"truncated in the header",
       [&](const fs::path& res) { WriteBytes(res / "image.bmp", sheet.substr(0, 20)); }},
      {"random bytes",
       [](const fs::path& res) { WriteBytes(res / "image.bmp", RandomBytes(4096, 7)); }},
      {"random bytes after a BMP signature",
       [](const fs::path& res) { WriteBytes(res / "image.bmp", "BM" + RandomBytes(4094, 8)); }},
      {"pixel offset past the end",
       [&](const fs::path& res) {
         std::string bytes = sheet;
         Put32(bytes, 10, static_cast<uint32_t>(bytes.size()));
         WriteBytes(res / "image.bmp", bytes);
       }},
      {"huge declared dimensions",
       [&](const fs::path& res) {
         std::string bytes = sheet;
         Put32(bytes, 18, 16384);
         Put32(bytes, 22, 16384);
         WriteBytes(res / "image.bmp", bytes);
       }},
      {"a folder in its place",
       [](const fs::path& res) {
         fs::remove(res / "image.bmp");
         fs::create_directory(res / "image.bmp");
       }},
      // Nobody ever writes to it: a reader that waited would hang the game.
      {"a FIFO in its place", [](const fs::path& res) { MakeFifo(res / "image.bmp"); }},
      // A run-length sheet of 1 KB that declares 8192 x 8192 texels (256 MB of them).
      {"more texels than any texture holds",
       [](const fs::path& res) { WriteBytes(res / "image.bmp", EmptyRunLengthBmp(8192, 8192)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeResources(c.spoil);
    const GameRun run = RunGame(400);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "res/image.bmp");
    EXPECT_TRUE(run.boxes[0].hasCaption);
    EXPECT_EQ(run.boxes[0].caption, "");
    EXPECT_FALSE(run.texture);
    for (bool sound : run.sounds) EXPECT_TRUE(sound);
    EXPECT_EQ(run.stepsWithQuads, run.steps);
    EXPECT_EQ(run.texturedQuads, 0);
    EXPECT_GT(run.untexturedQuads, 0);
    EXPECT_TRUE(run.playing);
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  }

  // Read permission taken away (meaningless for a user who can read anything).
  MakeResources([](const fs::path& res) {
    fs::permissions(res / "image.bmp", fs::perms::none);
  });
  if (std::FILE* probe = std::fopen((dir_ / "res" / "image.bmp").c_str(), "rb")) {
    std::fclose(probe);
  } else {
    SCOPED_TRACE("unreadable");
    const GameRun run = RunGame(200);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "res/image.bmp");
    EXPECT_EQ(run.boxes[0].caption, "");
    EXPECT_FALSE(run.texture);
    EXPECT_EQ(run.texturedQuads, 0);
  }
}

TEST_F(BadResources, TheDeliveredSheetLoadsAndIsDrawnWithoutAMessage) {
  MakeResources([](const fs::path&) {});
  const GameRun run = RunGame(400);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_TRUE(run.texture);
  for (bool sound : run.sounds) EXPECT_TRUE(sound);
  EXPECT_GT(run.texturedQuads, 0);
  EXPECT_TRUE(run.playing);
  EXPECT_TRUE(run.errors.empty());
}

TEST_F(BadResources, ABadWaveFileLeavesOnlyItsOwnSlotEmptyAndSaysNothing) {
  for (int slot = 0; slot < 5; ++slot) {
    const std::string wave = ReadBytes(kResources / kSounds[slot]);
    ASSERT_GT(wave.size(), 64u);
    const std::pair<const char*, std::string> contents[] = {
        {"zero bytes", ""},
        {"truncated", wave.substr(0, wave.size() / 2)},
        {"random bytes", RandomBytes(wave.size(), 11 + slot)},
        {"random bytes after a RIFF header", wave.substr(0, 12) + RandomBytes(512, 31 + slot)},
        {"a FIFO in its place", ""},
    };
    for (const auto& [name, bytes] : contents) {
      SCOPED_TRACE(std::string(kSounds[slot]) + ": " + name);
      const bool fifo = std::string(name) == "a FIFO in its place";
      MakeResources([&](const fs::path& res) {
        if (fifo)
          MakeFifo(res / kSounds[slot]);
        else
          WriteBytes(res / kSounds[slot], bytes);
      });
      const GameRun run = RunGame(300);
      ASSERT_TRUE(run.started);
      EXPECT_TRUE(run.boxes.empty());
      EXPECT_TRUE(run.texture);
      for (int other = 0; other < 5; ++other) EXPECT_EQ(run.sounds[other], other != slot);
      EXPECT_TRUE(run.playing);
      EXPECT_TRUE(run.errors.empty());
    }
  }
}

}  // namespace
