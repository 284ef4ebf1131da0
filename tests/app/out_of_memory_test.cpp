// SPDX-License-Identifier: MIT
// Running out of memory on the memory platform: a std::bad_alloc at start-up or in a frame
// ends the game with one message box and status 1, not in std::terminate; a box that cannot
// be shown either still leaves the status.
#include "app/out_of_memory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app/app.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"

using platform::memory::MemoryPlatform;

namespace {

// The memory platform's graphics, but the sprite sheet's load runs out of memory (as the
// decoding of a large image can).
class LoadRunsOut final : public platform::GraphicsService {
 public:
  explicit LoadRunsOut(platform::GraphicsService& real) : real_(real) {}
  platform::gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override {
    return real_.Direct3DCreate(sdkVersion);
  }
  platform::Result CreateTextureFromFile(platform::gfx::Device*, const char*, uint32_t,
                                         platform::gfx::Texture**) override {
    throw std::bad_alloc();
  }
  platform::Result CreateSprite(platform::gfx::Device* device,
                                platform::gfx::Sprite** sprite) override {
    return real_.CreateSprite(device, sprite);
  }
  platform::FontHandle CreateGdiFont(const platform::gfx::FontDescription& font) override {
    return real_.CreateGdiFont(font);
  }
  void DeleteObject(platform::FontHandle font) override { real_.DeleteObject(font); }
  platform::Result CreateFont(platform::gfx::Device* device, platform::FontHandle font,
                              platform::gfx::Font** out) override {
    return real_.CreateFont(device, font, out);
  }

 private:
  platform::GraphicsService& real_;
};

// The memory platform's dialogs, whose message boxes run out of memory too.
class BoxRunsOut final : public platform::DialogService {
 public:
  explicit BoxRunsOut(platform::DialogService& real) : real_(real) {}
  intptr_t DialogBox(const platform::DialogTemplate& dialog, platform::DialogProc proc) override {
    return real_.DialogBox(dialog, proc);
  }
  void EndDialog(platform::DialogHandle dialog, intptr_t result) override {
    real_.EndDialog(dialog, result);
  }
  void CheckDialogButton(platform::DialogHandle dialog, int32_t id, bool checked) override {
    real_.CheckDialogButton(dialog, id, checked);
  }
  void MessageBox(const char*, const char*) override { throw std::bad_alloc(); }

 private:
  platform::DialogService& real_;
};

TEST(OutOfMemory, IsOneMessageBoxAndStatusOneWhereverItHappens) {
  struct Case {
    const char* name;
    bool atStartUp;   // the sprite sheet's load runs out; else the 30th pass of the loop
    bool boxRunsOut;  // the box cannot be shown either
  };
  const Case cases[] = {
      {"at start-up", true, false},
      {"in the frame loop", false, false},
      {"in the frame loop, and the box as well", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
    ResetGameGlobals();
    MemoryPlatform mem;
    LoadRunsOut graphics(mem.graphics);
    BoxRunsOut dialogs(mem.dialogs);
    platform::Platform services = mem.Services();
    if (c.atStartUp) services.graphics = &graphics;
    if (c.boxRunsOut) services.dialogs = &dialogs;
    platform::Install(services);
    int passes = 0;
    mem.windows.SetIdleHook([&](MemoryPlatform& m) {
      m.clock.AdvanceTime(17);
      if (++passes == 30) throw std::bad_alloc();
    });
    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(passes, c.atStartUp ? 0 : 30);
    if (c.boxRunsOut) {
      EXPECT_TRUE(mem.dialogs.MessageBoxes().empty());
    } else {
      ASSERT_EQ(mem.dialogs.MessageBoxes().size(), 1u);
      EXPECT_EQ(mem.dialogs.MessageBoxes()[0].text, kOutOfMemoryText);
      EXPECT_FALSE(mem.dialogs.MessageBoxes()[0].hasCaption);
    }
    platform::Uninstall();
  }
}

TEST(OutOfMemory, AGameThatEndsAsUsualKeepsItsStatus) {
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  ResetGameGlobals();
  MemoryPlatform mem;
  platform::Install(mem.Services());
  mem.windows.SetIdleHook([](MemoryPlatform& m) { m.windows.PostKeyDown(platform::vk::Escape); });
  EXPECT_EQ(RunWinMain(), 0);
  EXPECT_TRUE(mem.dialogs.MessageBoxes().empty());
  platform::Uninstall();
}

}  // namespace
