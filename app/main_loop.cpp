// SPDX-License-Identifier: MIT
// Program entry: start-up in its fixed order, the fixed-step frame loop, one step, shutdown.
#include <algorithm>
#include <cstdint>

#include "app/app.h"
#include "app/demo.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/resources.h"
#include <app/sound_files.h>  // made by CMake from its list of data files
#include "app/window_scale.h"
#include "audio/sound.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "input/input.h"
#include "scenes/sequencer.h"

namespace {

constexpr char kWindowName[] = " - Nakrulen - ";

// A single gap between two passes longer than this counts as this long: any long stall
// then costs a few quick steps, and the owed time stays far inside 32 bits.
constexpr uint32_t kLongestGapMs = 60000;

}  // namespace

bool StartUp() {
  platform::WindowService& system = platform::Windows();
  // --window or --fullscreen has answered the dialog already, as if START had been pressed.
  if (gameOptions.displayMode) {
    DisplayMode = *gameOptions.displayMode;
  } else if (platform::Dialogs().DialogBox(modeDialog, ModeDialogProc) == IdExit) {
    return false;
  }

  platform::WindowClass windowClass;
  windowClass.classStyle = platform::style::ClassHRedraw | platform::style::ClassVRedraw;
  windowClass.proc = MainWindowProc;
  windowClass.icon = system.LoadIcon(ProgramIconId);
  windowClass.className = kWindowName;
  system.RegisterClass(windowClass);

  const platform::Rect desktop = system.GetDesktopRect();
  const int32_t scale = WindowScale();
  const platform::Rect frame = ScaledWindowFrame(scale);
  mainWindow = system.CreateWindow(
      kWindowName, kWindowName,
      platform::style::Visible | platform::style::SysMenu | platform::style::MinimizeBox,
      desktop.right / 2 - 320 * scale, desktop.bottom / 2 - 240 * scale, frame.right - frame.left,
      frame.bottom - frame.top);
  system.ShowWindow(mainWindow);
  system.UpdateWindow(mainWindow);

  if (!CreateRenderDevice()) return false;
  if (DisplayMode != 1) ApplyDisplayMode(0);
  LoadTextures();
  if (!InitInput()) return false;
  platform::Com().CoInitialize();
  InitSound();
  for (const datafiles::SoundFile& sound : datafiles::kSoundFiles)
    LoadSound(sound.fileName, sound.slot);
  InitMusic();
  CreateFonts();
  platform::Cursor().ShowCursor(false);
  return true;
}

namespace {

// Adds the time since the last reading to what is owed; false when the clock has not moved.
bool ReadClock(platform::ClockService& clock) {
  const uint32_t now = clock.TimeMs();
  if (now == lastTime) return false;
  const uint32_t elapsed = std::min(now - lastTime, kLongestGapMs);
  stepAccumulator += static_cast<int32_t>(elapsed) * StepsPerSecond;
  lastTime = now;
  return true;
}

// Takes the steps that are due in one pass: at most two, a backlog cut to under five steps'
// worth, and while the application is inactive each step's time spent without the step.
void TakeDueSteps() {
  int count = 0;
  while (stepAccumulator > 1000) {
    if (++count > 2) break;
    stepAccumulator -= 1000;
    while (stepAccumulator >= 5000) stepAccumulator -= 1000;
    if (appActive) {
      FrameStatsStep();
      RunStep();
      FrameStatsPresent();
      if (!DemoStepRan()) break;  // a played demo is over: the game ends
    } else {
      FrameStatsDropped();
      DemoPaused();
    }
  }
}

// The waiting loop's rest at the end of a pass that handled no message: until the next step
// falls due (more than 1000 units owed) or a message comes, whichever is first. While the
// application is inactive no step can run, so it waits for a message alone; the steps that
// fell due meanwhile are then dropped, every one, as the polling loop would have dropped
// them one by one.
void WaitForNextStep(platform::WindowService& system, platform::ClockService& clock) {
  if (!appActive) {
    DemoPaused();
    system.WaitMessage(platform::WaitForever);
    // The whole wait, however long: the polling loop would have read the clock all along.
    const uint32_t now = clock.TimeMs();
    const int64_t owed = stepAccumulator + int64_t{now - lastTime} * StepsPerSecond;
    lastTime = now;
    const int64_t dropped = owed > 1000 ? (owed - 1) / 1000 : 0;
    stepAccumulator = static_cast<int32_t>(owed - dropped * 1000);
    FrameStatsDropped(static_cast<uint32_t>(std::min<int64_t>(dropped, UINT32_MAX)));
    return;
  }
  if (stepAccumulator > 1000) return;  // left over by the two-step limit: the next pass
  // The next step falls due this long after the last reading of the clock; the steps just
  // run have taken part of that time already.
  const uint32_t dueAfter = static_cast<uint32_t>((1000 - stepAccumulator) / StepsPerSecond + 1);
  const uint32_t passed = clock.TimeMs() - lastTime;
  if (passed < dueAfter) system.WaitMessage(dueAfter - passed);
}

}  // namespace

int FrameLoop() {
  platform::WindowService& system = platform::Windows();
  platform::ClockService& clock = platform::Clock();
  const bool waits = gameOptions.lowCpu;
  platform::Message message{};
  FrameStatsStart();
  lastTime = clock.TimeMs();
  while (message.message != platform::msg::Quit) {
    if (system.PeekMessage(message)) {
      system.TranslateMessage(message);
      system.DispatchMessage(message);
      continue;
    }
    if (ReadClock(clock)) TakeDueSteps();
    if (waits) WaitForNextStep(system, clock);
  }
  return static_cast<int>(message.wParam);
}

void RunStep() {
  platform::WindowService& system = platform::Windows();
  const platform::Rect client = system.GetClientRect(mainWindow);
  const platform::Point corner = system.ClientToScreen(mainWindow, {client.left, client.top});
  PollInput(corner.x, corner.y);
  ClearFrame();
  if (BeginFrame()) {
    SceneTick();
    EndFrame();
  }
  PresentFrame();
}

void Shutdown() {
  ReleaseMusic();
  ReleaseSounds();
  ReleaseInput();
  ReleaseRenderDevice();
  platform::Com().CoUninitialize();
}

int WinMain(uintptr_t, uintptr_t, const char*, int) {
  if (!StartUp()) return 0;
  const int exitCode = FrameLoop();
  platform::Cursor().ShowCursor(true);
  Shutdown();
  return exitCode;
}
