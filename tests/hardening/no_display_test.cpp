// SPDX-License-Identifier: MIT
// The whole program on the SDL platform with no display at all: the screen-mode dialog
// cannot be shown (which is not EXIT), the window and then the render device cannot be
// made, the device's two message boxes go to standard error, and the program ends with 0.
// Runs in a child process so that the display can be taken away.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/game_globals.h"

namespace {

[[noreturn]] void RunGameWithoutDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetGameGlobals();
  std::unique_ptr<platform::sdl::SdlPlatform> system = platform::sdl::CreatePlatform({.programName = "nakrulen"});
  platform::Install(system->Services());
  const int exitCode = WinMain(1, 0, "", 1);
  platform::Uninstall();
  system.reset();
  std::exit(exitCode);
}

TEST(NoDisplay, TheDeviceFailsWithItsMessagesOnStandardErrorAndTheProgramEndsWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunGameWithoutDisplay(), ::testing::ExitedWithCode(0),
              "nakrulen: no display found \\(SDL: [^\n]+\\); run it in a graphical session "
              "or set DISPLAY\n"
              "(.|\n)*nakrulen: Error: HALモードでDIRECT3Dデバイスを作成できません "
              "REFモードで再試行します\n"
              "nakrulen: Error: DIRECT3Dデバイスの作成に失敗しました\n");
}

}  // namespace
