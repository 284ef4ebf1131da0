// SPDX-License-Identifier: MIT
// The window's scale: a request taken when it fits the desktop, else the largest that fits,
// with a line that says why; and the game's window placed by its scaled size.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/options.h"
#include "app/window_scale.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"

namespace {

TEST(WindowScale, TheRequestOrTheLargestThatFits) {
  // A frame of 3 pixels left, right and below and 26 above, as the platforms assume.
  const platform::Rect frame{-3, -26, 643, 483};
  struct Case {
    const char* name;
    int32_t requested;
    platform::Rect desktop;
    int32_t scale;
    const char* message;  // empty: none
  };
  const Case cases[] = {
      {"fits", 2, {0, 0, 1920, 1080}, 2, ""},
      {"the largest", 4, {0, 0, 3840, 2160}, 4, ""},
      {"too large for the desktop", 3, {0, 0, 1920, 1080}, 2,
       "nakrulen: a window of --scale 3 does not fit the 1920x1080 desktop; using 2"},
      {"the frame counts too", 2, {0, 0, 1280, 1024}, 1,
       "nakrulen: a window of --scale 2 does not fit the 1280x1024 desktop; using 1"},
      {"above the range", 9, {0, 0, 2560, 1600}, 3,
       "nakrulen: --scale 9 is out of range (1 to 4); using 3"},
      {"below the range", 0, {0, 0, 1920, 1080}, 2,
       "nakrulen: --scale 0 is out of range (1 to 4); using 2"},
      {"negative", -2, {0, 0, 640, 480}, 1,
       "nakrulen: --scale -2 is out of range (1 to 4); using 1"},
      {"a desktop not at the origin", 2, {-1920, 0, 0, 1080}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowScaleChoice choice = ChooseWindowScale(c.requested, c.desktop, frame);
    EXPECT_EQ(choice.scale, c.scale);
    EXPECT_EQ(choice.message, c.message);
  }
}

class ScaledWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    platform::Install(mem.Services());
  }
  void TearDown() override {
    gameOptions = {};
    platform::Uninstall();
    ResetGameGlobals();
  }
  platform::memory::MemoryPlatform mem;
};

TEST_F(ScaledWindow, StartUpAndTheWindowModeUseTheScaledSize) {
  gameOptions.scale = 2;
  ASSERT_TRUE(StartUp());
  // A 1280 x 960 client area centred on the 1920 x 1080 desktop as the 640 x 480 one is.
  EXPECT_GE(mem.IndexOf("AdjustWindowRect 0 0 1280 960 0x80c80000"), 0);
  EXPECT_GE(mem.IndexOf("CreateWindow \" - Nakrulen - \" \" - Nakrulen - \" 0x100a0000 320 60 1286 989"), 0);
  // F twice: full screen, then the scaled window centred on the desktop.
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x46, 0);
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x46, 0);
  const platform::memory::WindowRecord* window = mem.windows.Window(mainWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->x, (1920 - 1286) / 2);
  EXPECT_EQ(window->y, (1080 - 989) / 2);
  EXPECT_EQ(window->width, 1286);
  EXPECT_EQ(window->height, 989);
  Shutdown();
}

}  // namespace
