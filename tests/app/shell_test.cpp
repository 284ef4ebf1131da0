// SPDX-License-Identifier: MIT
// The application shell on the memory platform: start-up and shutdown order, the failure
// paths of start-up, the fixed-step frame loop, activation, the display mode and device loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "game/random.h"
#include "gfx/render_device.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"

using platform::memory::MemoryPlatform;
namespace gfx = platform::gfx;

namespace {

// "HALモードでDIRECT3Dデバイスを作成できません\nREFモードで再試行します"
const std::string kHalFailed =
    "HAL\x83\x82\x81\x5B\x83\x68\x82\xC5" "DIRECT3D\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xF0"
    "\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\n"
    "REF\x83\x82\x81\x5B\x83\x68\x82\xC5\x8D\xC4\x8E\x8E\x8D\x73\x82\xB5\x82\xDC\x82\xB7";
// "DIRECT3Dデバイスの作成に失敗しました"
const std::string kDeviceFailed =
    "DIRECT3D\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xCC\x8D\xEC\x90\xAC\x82\xC9"
    "\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
// "スプライトの作成に失敗しました"
const std::string kSpriteFailed =
    "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xCC\x8D\xEC\x90\xAC\x82\xC9"
    "\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    platform::Install(mem.Services());
  }
  void TearDown() override {
    platform::Uninstall();
    ResetGameGlobals();
  }

  // Each line must appear after the one before it.
  void ExpectInOrder(const std::vector<std::string>& prefixes) {
    int from = 0;
    for (const std::string& prefix : prefixes) {
      const int at = mem.IndexOf(prefix, from);
      ASSERT_GE(at, 0) << "missing after line " << from << ": " << prefix;
      from = at + 1;
    }
  }

  // Runs the frame loop; onPass sees the number of each pass (from 0) before the pass
  // reads the clock, and may move the clock or post messages; after `passes` passes the
  // loop is asked to quit.
  int RunLoop(int passes, std::function<void(MemoryPlatform&, int)> onPass) {
    int pass = 0;
    mem.windows.SetIdleHook([&](MemoryPlatform& m) {
      if (pass == passes) {
        m.windows.PostQuitMessage(0);
      } else {
        onPass(m, pass);
      }
      ++pass;
    });
    return FrameLoop();
  }

  int Presents() const { return mem.graphics.Device() ? mem.graphics.Device()->presentCount() : 0; }

  MemoryPlatform mem;
};

TEST_F(Shell, StartUpAndShutdownRunInTheirOrder) {
  mem.windows.SetIdleHook([](MemoryPlatform& m) { m.windows.PostKeyDown(platform::vk::Escape); });
  EXPECT_EQ(WinMain(1, 0, "", 1), 0);
  ExpectInOrder({
      "DialogBox 101",
      "LoadIcon 102",
      "RegisterClass \" - Nakrulen - \" 0x3",
      "AdjustWindowRect 0 0 640 480 0x80c80000",
      // The 640 x 480 client size is centred, not the grown window.
      "CreateWindow \" - Nakrulen - \" \" - Nakrulen - \" 0x100a0000 640 300 646 509",
      "ShowWindow",
      "UpdateWindow",
      "Direct3DCreate 220",
      "GetAdapterDisplayMode 0",
      "CreateDevice Hardware 0x40",
      "SetTextureStageState 0 1 4",
      "SetRenderState 7 1",
      "SetRenderState 14 1",
      "SetViewport 0 0 640 480",
      "SetRenderState 137 1",
      "SetLight 0",
      "SetMaterial",
      "LightEnable 0 1",
      "SetRenderState 137 0",
      "CreateSprite",
      "CreateTextureFromFile \"res/image.bmp\" 0xff000000",
      "DirectInputCreate 0x800",
      "CoInitialize",
      "DirectSoundCreate",
      "CoCreateInstance Performance",
      "CoCreateInstance Loader",
      "CreateGdiFont 12",
      "CreateGdiFont 32",
      "CreateGdiFont 48",
      "ShowCursor 0",
      "PeekMessage",
      "ShowCursor 1",
      "Stop",
      "Release Loader",
      "Release Performance",
      "Release SoundDevice",
      "Unacquire",
      "Release Keyboard",
      "Release DirectInput",
      "Release Font",
      "Release Sprite",
      "Release Device",
      "Release Direct3D",
      "CoUninitialize",
  });
  // The five effects load into slots 0 to 4 in this order.
  ExpectInOrder({"CreateSoundBuffer", "CreateSoundBuffer", "CreateSoundBuffer",
                 "CreateSoundBuffer", "CreateSoundBuffer", "CoCreateInstance Performance"});
  EXPECT_TRUE(mem.Errors().empty()) << mem.Errors().front();
  EXPECT_TRUE(mem.dialogs.MessageBoxes().empty());
}

struct StartUpFailure {
  const char* name;
  std::vector<const char*> failing;  // rules that fail every time
  std::vector<int32_t> dialog;
  bool startsUp;
  std::vector<std::pair<std::string, bool>> boxes;  // text, has an empty caption
  const char* reachedCall;  // a call that must (startsUp) or must not have happened
};

class StartUpFailures : public Shell, public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFailures, EndAsDesigned) {
  const StartUpFailure& row = GetParam();
  for (const char* rule : row.failing) mem.Fail(rule, platform::Fail, platform::memory::Forever);
  mem.dialogs.SetScript(row.dialog);
  mem.windows.SetIdleHook([](MemoryPlatform& m) { m.windows.PostKeyDown(platform::vk::Escape); });

  EXPECT_EQ(WinMain(1, 0, "", 1), 0);

  ASSERT_EQ(mem.dialogs.MessageBoxes().size(), row.boxes.size());
  for (size_t i = 0; i < row.boxes.size(); ++i) {
    EXPECT_EQ(mem.dialogs.MessageBoxes()[i].text, row.boxes[i].first) << i;
    EXPECT_EQ(mem.dialogs.MessageBoxes()[i].hasCaption, row.boxes[i].second) << i;
    if (row.boxes[i].second) {
      EXPECT_EQ(mem.dialogs.MessageBoxes()[i].caption, "") << i;
    }
  }
  EXPECT_EQ(mem.HasLine("ShowCursor 0"), row.startsUp);
  if (!row.startsUp) {
    // Nothing is released on the way out, and the cursor was never hidden.
    EXPECT_FALSE(mem.HasLine("Release"));
    EXPECT_FALSE(mem.HasLine("ShowCursor"));
  }
  EXPECT_EQ(mem.HasLine(row.reachedCall), row.startsUp) << row.reachedCall;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartUpFailures,
    ::testing::Values(
        StartUpFailure{"Exit", {}, {1005}, false, {}, "CreateWindow"},
        StartUpFailure{"DialogClosed", {}, {platform::memory::DialogClose}, false, {},
                       "CreateWindow"},
        StartUpFailure{"NoDirect3D", {"Direct3DCreate"}, {1006}, false, {}, "CreateDevice"},
        StartUpFailure{"NoDisplayMode", {"GetAdapterDisplayMode"}, {1006}, false, {},
                       "CreateDevice"},
        // Without hardware vertex processing the HAL device is made silently.
        StartUpFailure{"SoftwareVertexProcessing", {"CreateDevice Hardware 0x40"}, {1006}, true,
                       {}, "CreateDevice Hardware 0x20"},
        StartUpFailure{"ReferenceDevice", {"CreateDevice Hardware"}, {1006}, true,
                       {{kHalFailed, false}}, "CreateDevice Reference 0x20"},
        StartUpFailure{"NoDeviceAtAll", {"CreateDevice"}, {1006}, false,
                       {{kHalFailed, false}, {kDeviceFailed, false}}, "CreateSprite"},
        StartUpFailure{"NoSprite", {"CreateSprite"}, {1006}, false, {{kSpriteFailed, true}},
                       "CreateTextureFromFile"},
        // A missing sprite sheet is named and the game goes on.
        StartUpFailure{"NoSpriteSheet", {"CreateTextureFromFile"}, {1006}, true,
                       {{"res/image.bmp", true}}, "DirectInputCreate"},
        StartUpFailure{"NoInput", {"DirectInputCreate"}, {1006}, false, {}, "CoInitialize"},
        StartUpFailure{"NoKeyboardFormat", {"SetDataFormat"}, {1006}, false, {},
                       "CoInitialize"},
        // Everything else is not examined.
        StartUpFailure{"Unexamined",
                       {"CoInitialize", "DirectSoundCreate", "CreateGdiFont",
                        "CoCreateInstance"},
                       {1006},
                       true,
                       {},
                       "CreateFont"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shell, FullScreenChoiceStillCreatesAWindowedDevice) {
  mem.dialogs.SetScript({1003, 1006});
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(DisplayMode, 0);
  const auto& parameters = mem.graphics.Device()->creationParameters();
  EXPECT_TRUE(parameters.windowed);
  EXPECT_EQ(parameters.backBufferFormat, gfx::Format::X8R8G8B8);
  // The window took the bare popup style covering the desktop, and the cursor is clipped.
  const auto* window = mem.windows.Window(mainWindow);
  EXPECT_EQ(window->style, platform::style::Popup);
  EXPECT_EQ(window->width, 1920);
  EXPECT_EQ(window->height, 1080);
  ASSERT_TRUE(mem.cursor.Clip().has_value());
  EXPECT_EQ(mem.cursor.Clip()->right, 639);
  Shutdown();
}

// --window (1) and --fullscreen (0) answer the dialog: it is never shown (its script would
// EXIT), and start-up goes on with the mode as if it had been chosen and START pressed.
class ModeFromTheCommandLine : public Shell, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ModeFromTheCommandLine, SkipsTheDialog) {
  const int32_t mode = GetParam();
  gameOptions.displayMode = mode;
  mem.dialogs.SetScript({1005});
  ASSERT_TRUE(StartUp());
  EXPECT_FALSE(mem.HasLine("DialogBox"));
  EXPECT_EQ(DisplayMode, mode);
  const auto* window = mem.windows.Window(mainWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->style == platform::style::Popup, mode == 0);
  EXPECT_EQ(mem.cursor.Clip().has_value(), mode == 0);
  EXPECT_TRUE(mem.HasLine("ShowCursor 0")) << "start-up ran to its end";
  Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeFromTheCommandLine, ::testing::Values(1, 0),
                         [](const auto& info) {
                           return std::string(info.param == 1 ? "Window" : "FullScreen");
                         });

TEST_F(Shell, RadioButtonsOnlyChangeTheModeAndTheLastOneCounts) {
  mem.dialogs.SetScript({1003, 1002, 1006});
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(DisplayMode, 1);
  EXPECT_TRUE(mem.dialogs.IsButtonChecked(1002));
  Shutdown();
}

// ---- The frame loop --------------------------------------------------------------------

struct AccumulatorCase {
  const char* name;
  int32_t owedBefore;
  std::vector<uint32_t> advances;  // clock advance in ms per pass
  std::vector<int> stepsPerPass;
  int32_t owedAfter;
};

// Each row runs in the polling loop and in the waiting one (--low-cpu): a pass that finds
// nothing to do waits there, and the same clock gives the same steps.
class Accumulator : public Shell,
                    public ::testing::WithParamInterface<std::tuple<AccumulatorCase, bool>> {};

TEST_P(Accumulator, TakesTheStepsThatAreDue) {
  const AccumulatorCase& row = std::get<0>(GetParam());
  gameOptions.lowCpu = std::get<1>(GetParam());
  ASSERT_TRUE(StartUp());
  appActive = true;
  stepAccumulator = row.owedBefore;
  std::vector<int> steps;
  int before = Presents();
  RunLoop(static_cast<int>(row.advances.size()), [&](MemoryPlatform& m, int pass) {
    if (pass > 0) {
      steps.push_back(Presents() - before);
      before = Presents();
    }
    m.clock.AdvanceTime(row.advances[pass]);
  });
  steps.push_back(Presents() - before);
  EXPECT_EQ(steps, row.stepsPerPass);
  EXPECT_EQ(stepAccumulator, row.owedAfter);
  Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Accumulator,
    ::testing::Combine(
        ::testing::Values(
            AccumulatorCase{"ExactlyOneStepOwedWaits", 940, {1}, {0}, 1000},
            AccumulatorCase{"JustOverOneStepRuns", 941, {1}, {1}, 1},
            AccumulatorCase{"SeventeenMilliseconds", 0, {17}, {1}, 20},
            // A one-second stall costs two, two and one quick steps.
            AccumulatorCase{"OneSecondStall", 500, {1000, 1, 1, 1}, {2, 2, 1, 0}, 680},
            AccumulatorCase{"ClockStandingStill", 4000, {0, 0}, {0, 0}, 4000},
            // Ten hours between two passes behaves like any other stall.
            AccumulatorCase{"TenHourGap", 0, {36000000, 1, 1}, {2, 2, 1}, 120}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_Waiting" : "_Polling");
    });

TEST_F(Shell, RunsSixtyStepsPerSimulatedSecond) {
  ASSERT_TRUE(StartUp());
  appActive = true;
  for (uint32_t frameMs : {1u, 7u, 16u, 17u}) {
    stepAccumulator = 0;
    int atOneSecond = 0;
    const int passes = static_cast<int>(3000 / frameMs);
    const int start = Presents();
    int elapsed = 0;
    RunLoop(passes, [&](MemoryPlatform& m, int) {
      m.clock.AdvanceTime(frameMs);
      elapsed += static_cast<int>(frameMs);
      if (elapsed > 1000 && atOneSecond == 0) atOneSecond = Presents();
    });
    // From the first second to the third, two seconds of steps at 60 per second.
    const int total = Presents() - start;
    EXPECT_NEAR(total - (atOneSecond - start), 120, 1) << frameMs << " ms passes";
  }
  Shutdown();
}

TEST_F(Shell, InactiveStepsAreLostNotDeferred) {
  ASSERT_TRUE(StartUp());
  appActive = false;
  RunLoop(50, [](MemoryPlatform& m, int) { m.clock.AdvanceTime(17); });
  EXPECT_EQ(Presents(), 0);
  EXPECT_EQ(mem.input.KeyboardPolls(), 0);
  EXPECT_NEAR(FrameStatsNow().dropped, 50, 1);
  // Active again: one step per pass, no burst of catch-up steps.
  mem.windows.PostActivate(true);
  std::vector<int> steps;
  int before = 0;
  RunLoop(5, [&](MemoryPlatform& m, int) {
    steps.push_back(Presents() - before);
    before = Presents();
    m.clock.AdvanceTime(17);
  });
  int total = 0;
  for (int count : steps) total += count;
  EXPECT_LE(total, 6);  // 5 passes of 17 ms, not the 50 steps that fell due while inactive
  EXPECT_GE(total, 4);
  Shutdown();
}

// The waiting loop rests for a message alone while inactive; the steps that fell due in
// the meantime are dropped, every one counted, so activation brings no burst of catch-up
// steps either, and the gap across the pause is no step interval.
TEST_F(Shell, TheWaitingLoopWaitsForAMessageWhileInactiveAndDropsTheSteps) {
  gameOptions.lowCpu = true;
  SetFrameStatsClocks([this] { return uint64_t{mem.clock.Now()} * 1000; },
                      [] { return uint64_t{0}; });
  ASSERT_TRUE(StartUp());
  appActive = true;
  std::vector<uint32_t> timeouts;
  int passesWithoutWait = 0, stepsBeforePause = -1;
  mem.windows.SetWaitHook([&](MemoryPlatform& m, uint32_t timeoutMs) {
    passesWithoutWait = 0;
    timeouts.push_back(timeoutMs);
    if (timeoutMs == platform::WaitForever) {
      m.clock.AdvanceTime(850);  // fifty steps' worth
      m.windows.PostActivate(true);
      return;
    }
    m.clock.AdvanceTime(timeoutMs);
    if (m.clock.Now() >= 100 && stepsBeforePause < 0) {
      stepsBeforePause = Presents();
      m.windows.PostActivate(false);
    }
    if (m.clock.Now() >= 100 + 850 + 85) m.windows.PostQuitMessage(0);
  });
  // A pass that does not wait (steps still owed) takes a millisecond; so do passes that
  // stopped waiting altogether, so that such a fault ends the test instead of hanging it.
  mem.windows.SetIdleHook([&](MemoryPlatform& m) {
    if (stepAccumulator > 1000 || ++passesWithoutWait > 100) m.clock.AdvanceTime(1);
  });
  mem.clock.SetTime(0);
  EXPECT_EQ(FrameLoop(), 0);
  const FrameStatsSummary stats = FrameStatsNow();
  SetFrameStatsClocks(nullptr, nullptr);
  EXPECT_EQ(std::count(timeouts.begin(), timeouts.end(), platform::WaitForever), 1);
  for (uint32_t timeout : timeouts)
    EXPECT_TRUE(timeout == platform::WaitForever || timeout <= 17u) << timeout;
  // The step that fell due as the application went inactive, and the fifty of the wait.
  EXPECT_GE(stats.dropped, 50u);
  EXPECT_LE(stats.dropped, 52u);
  // About five steps in the 85 ms after activation, not the fifty that fell due before.
  EXPECT_GE(Presents() - stepsBeforePause, 4);
  EXPECT_LE(Presents() - stepsBeforePause, 6);
  EXPECT_LE(stats.longestMs, 17.0);
  EXPECT_NEAR(stats.stepsPerSecond, 60.0, 1.0);
  Shutdown();
}

TEST_F(Shell, AFailedBeginSkipsTheSceneButStillPresents) {
  ASSERT_TRUE(StartUp());
  appActive = true;
  mem.Fail("BeginScene", gfx::InvalidCall, 1);
  mem.ClearLog();
  RunStep();
  EXPECT_EQ(mem.CountLines("Present"), 1);
  EXPECT_EQ(mem.CountLines("EndScene"), 0);
  EXPECT_EQ(mem.CountLines("End"), 0);  // the frame sprite is not ended either
  EXPECT_EQ(mem.CountLines("DrawPrimitiveUP"), 0);
  mem.ClearLog();
  RunStep();
  ExpectInOrder({"GetClientRect", "ClientToScreen", "Acquire", "GetDeviceState",
                 "GetCursorPos", "Clear 0 0x1 0x0", "Begin", "BeginScene", "End",
                 "EndScene", "Present"});
  Shutdown();
}

// ---- Window procedure ------------------------------------------------------------------

TEST_F(Shell, ActivationClipsTheCursorOnlyInFullScreen) {
  ASSERT_TRUE(StartUp());
  struct Step {
    uintptr_t activate;
    bool clipped;
  };
  for (int32_t mode : {1, 0}) {
    DisplayMode = mode;
    ApplyDisplayMode(mode);
    for (const Step& step : {Step{1, mode == 0}, Step{0, false}, Step{0x10001, mode == 0}}) {
      MainWindowProc(mainWindow, platform::msg::ActivateApp, step.activate, 0);
      EXPECT_EQ(appActive, (step.activate & 0xFFFF) != 0);
      EXPECT_EQ(mem.cursor.Clip().has_value(), step.clipped) << mode << " " << step.activate;
      if (step.clipped) {
        EXPECT_EQ(mem.cursor.Clip()->left, 1);
        EXPECT_EQ(mem.cursor.Clip()->top, 1);
        EXPECT_EQ(mem.cursor.Clip()->right, 639);
        EXPECT_EQ(mem.cursor.Clip()->bottom, 479);
      }
    }
  }
  Shutdown();
}

TEST_F(Shell, FPressedTwiceReturnsToTheCentredWindow) {
  ASSERT_TRUE(StartUp());
  const platform::memory::WindowRecord start = *mem.windows.Window(mainWindow);
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x46, 0);
  EXPECT_EQ(DisplayMode, 0);
  EXPECT_EQ(mem.windows.Window(mainWindow)->style, platform::style::Popup);
  EXPECT_TRUE(mem.cursor.Clip().has_value());
  // A repeat of the held key switches again.
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x46, 1 << 30);
  EXPECT_EQ(DisplayMode, 1);
  const platform::memory::WindowRecord* window = mem.windows.Window(mainWindow);
  EXPECT_FALSE(mem.cursor.Clip().has_value());
  // The whole window is centred now: (1920 - 646) / 2, (1080 - 509) / 2.
  EXPECT_EQ(window->x, 637);
  EXPECT_EQ(window->y, 285);
  EXPECT_EQ(window->width, start.width);
  EXPECT_EQ(window->height, start.height);
  EXPECT_EQ(mem.windows.Window(mainWindow)->style & platform::style::Popup, 0u);
  Shutdown();
}

TEST_F(Shell, OnlyTheLowByteOfTheKeyCounts) {
  ASSERT_TRUE(StartUp());
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x146, 0);
  EXPECT_EQ(DisplayMode, 0);
  mem.ClearLog();
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x41, 0);
  EXPECT_FALSE(mem.HasLine("PostQuitMessage"));
  MainWindowProc(mainWindow, platform::msg::KeyDown, 0x1B, 0);
  EXPECT_TRUE(mem.HasLine("PostQuitMessage 0"));
  Shutdown();
}

TEST_F(Shell, ClosingTheWindowQuitsWithZero) {
  mem.windows.SetIdleHook([](MemoryPlatform& m) { m.windows.PostClose(); });
  EXPECT_EQ(WinMain(1, 0, "", 1), 0);
  EXPECT_TRUE(mem.HasLine("PostQuitMessage 0"));
  EXPECT_TRUE(mem.HasLine("CoUninitialize"));
}

TEST_F(Shell, TheWindowSeedsTheRandomGenerator) {
  mem.clock.SetCalendarTime(1234);
  ASSERT_TRUE(StartUp());
  const int first = rng::rand();
  rng::srand(1234);
  EXPECT_EQ(first, rng::rand());
  Shutdown();
}

// ---- Device loss ---------------------------------------------------------------------

TEST_F(Shell, ALostDeviceIsWaitedForAndResetForEachMode) {
  ASSERT_TRUE(StartUp());
  gfx::Texture* sheet = textureSlots[0].texture;
  for (int32_t mode : {1, 0, 1, 0}) {
    if (DisplayMode != mode) MainWindowProc(mainWindow, platform::msg::KeyDown, 0x46, 0);
    mem.graphics.LoseDevice(4);  // lost for three more polls after the one that notices it
    mem.ClearLog();
    MainWindowProc(mainWindow, platform::msg::ActivateApp, 1, 0);
    EXPECT_EQ(mem.CountLines("Sleep 120"), 3) << mode;
    EXPECT_EQ(mem.CountLines("Sleep"), 3) << mode;
    ExpectInOrder({"Release Font", "Release Sprite", "Reset", "CreateSprite", "CreateGdiFont",
                   "SetWindowStyle"});
    const auto& reset = mem.graphics.Device()->lastReset();
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->windowed, mode == 1);
    EXPECT_EQ(reset->backBufferFormat,
              mode == 1 ? gfx::Format::X8R8G8B8 : gfx::Format::R5G6B5);
    EXPECT_EQ(reset->backBufferWidth, 640u);
    EXPECT_EQ(reset->backBufferHeight, 480u);
    EXPECT_EQ(reset->backBufferCount, 1u);
    EXPECT_TRUE(reset->enableAutoDepthStencil);
    EXPECT_EQ(reset->autoDepthStencilFormat, gfx::Format::D16);
    EXPECT_EQ(mem.graphics.Device()->loss(), platform::memory::DeviceLoss::None);
    // The sprite sheet outlives every reset without being loaded again.
    EXPECT_EQ(textureSlots[0].texture, sheet);
    EXPECT_FALSE(mem.HasLine("CreateTextureFromFile"));
    EXPECT_FALSE(mem.HasLine("Release Texture"));
  }
  EXPECT_EQ(mem.graphics.Device()->resetCount(), 4);
  // Text draws as before after the resets: three fonts of the three heights.
  ASSERT_NE(fonts[2], nullptr);
  Shutdown();
}

TEST_F(Shell, ActivationWithoutLossResetsNothing) {
  ASSERT_TRUE(StartUp());
  mem.ClearLog();
  MainWindowProc(mainWindow, platform::msg::ActivateApp, 1, 0);
  EXPECT_FALSE(mem.HasLine("Reset"));
  EXPECT_FALSE(mem.HasLine("Sleep"));
  Shutdown();
}

TEST_F(Shell, ActivationBeforeTheDeviceExistsChecksNothing) {
  MainWindowProc(0, platform::msg::ActivateApp, 1, 0);
  EXPECT_TRUE(appActive);
  EXPECT_FALSE(mem.HasLine("TestCooperativeLevel"));
}

}  // namespace
