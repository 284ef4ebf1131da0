// SPDX-License-Identifier: MIT
// Without any display the platform says so once and keeps going: every service answers, the
// dialog and the window fail at once, message boxes go to standard error, and the clock runs.
// Runs in a child process so that the video driver can be taken away.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// Failed checks in the child process are counted rather than reported through gtest, whose
// failures there would not reach the parent. The count becomes the exit status at the end, so one
// failed check does not hide the later ones.
int failures = 0;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "CHECK FAILED: %s\n", what);
    ++failures;
  }
}

// Reaching this procedure at all is the failure: the check is always false, so a single call makes
// the child exit with 1.
intptr_t NeverCalledDialogProc(platform::DialogHandle, uint32_t, uintptr_t, intptr_t) {
  Check(false, "the dialog procedure runs without a display");
  return 0;
}

intptr_t NeverCalledWindowProc(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  Check(false, "the window procedure runs without a display");
  return 0;
}

// Everything the game calls on its way to its own failure paths.
[[noreturn]] void RunWithoutVideo(const char* driver) {
  // The environment has to be settled before CreatePlatform. A null driver clears the variable, so
  // that a value inherited from the parent cannot pick a driver.
  if (driver != nullptr) {
    setenv("SDL_VIDEODRIVER", driver, 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::unique_ptr<platform::sdl::SdlPlatform> system = platform::sdl::CreatePlatform({.programName = "nakrulen"});
  platform::Install(system->Services());

  // The template holds only the button's address and a count of 1, so the button must outlive the
  // DialogBox call.
  const platform::DialogControl button{
      1006, "START", platform::ControlKind::DefaultPushButton, true, false, 8, 64, 72, 16};
  const platform::DialogTemplate dialog{101, "t", "", 9, 0, 0, 90, 115, &button, 1};
  Check(platform::Dialogs().DialogBox(dialog, NeverCalledDialogProc) == -1, "DialogBox fails with -1");

  platform::WindowClass windowClass;
  windowClass.proc = NeverCalledWindowProc;
  windowClass.icon = platform::Windows().LoadIcon(102);
  windowClass.className = " - Nakrulen - ";
  platform::Windows().RegisterClass(windowClass);
  const platform::Rect desktop = platform::Windows().GetDesktopRect();
  Check(desktop.right > desktop.left && desktop.bottom > desktop.top, "a desktop rectangle");
  const platform::Rect frame =
      platform::Windows().AdjustWindowRect({0, 0, 640, 480}, platform::style::Popup | platform::style::Caption);
  // The size passed is the frame's extent, right minus left and bottom minus top, which holds even
  // where the frame does not start at 0.
  const platform::WindowHandle window =
      platform::Windows().CreateWindow(" - Nakrulen - ", " - Nakrulen - ", platform::style::Visible, 0, 0,
                           frame.right - frame.left, frame.bottom - frame.top);
  Check(window == 0, "CreateWindow gives no window");
  // These calls get the window 0 that CreateWindow gave. Most have no result to check: a crash in
  // one would end the child with something other than exit code 0.
  platform::Windows().ShowWindow(window);
  platform::Windows().UpdateWindow(window);
  platform::Windows().SetWindowStyle(window, platform::style::Popup);
  platform::Windows().SetWindowPos(window, 0, 0, 640, 480, true);
  const platform::Rect client = platform::Windows().GetClientRect(window);
  Check(client.right == 0 && client.bottom == 0, "no client area");
  platform::Windows().ClientToScreen(window, {0, 0});

  platform::Message message;
  // The queue must be empty before the quit is posted, so that the message peeked next can only be
  // that quit.
  Check(!platform::Windows().PeekMessage(message), "no messages");
  platform::Windows().PostQuitMessage(0);
  Check(platform::Windows().PeekMessage(message) && message.message == platform::msg::Quit,
        "a posted quit still arrives");

  const uint32_t before = platform::Clock().TimeMs();
  platform::Clock().Sleep(20);
  // The bound is 15 for a sleep of 20, which leaves room for coarse timer steps.
  Check(platform::Clock().TimeMs() - before >= 15, "the clock runs");
  Check(platform::Clock().CalendarTime() > 0, "calendar time");

  // The counter starts at 0: hiding takes it to -1 and showing brings it back to 0, so the order
  // of the two checks matters.
  Check(platform::Cursor().ShowCursor(false) == -1, "cursor counter down");
  Check(platform::Cursor().ShowCursor(true) == 0, "cursor counter up");
  const platform::Rect clip{1, 1, 639, 479};
  platform::Cursor().ClipCursor(&clip);
  platform::Cursor().ClipCursor(nullptr);
  platform::Cursor().GetCursorPos();

  // "エラー"
  platform::Dialogs().MessageBox("res/image.bmp", "\x83\x47\x83\x89\x81\x5B");

  Check(platform::Com().CoInitialize() == platform::Ok, "CoInitialize");
  void* object = nullptr;
  Check(platform::Com().CoCreateInstance(platform::music::ObjectClass::Performance, &object) ==
                platform::Ok &&
            object != nullptr,
        "a performance");
  if (object != nullptr) static_cast<platform::music::Performance*>(object)->Release();
  // Cleared again so that the pointer left from the performance cannot pass for a loader.
  object = nullptr;
  Check(platform::Com().CoCreateInstance(platform::music::ObjectClass::Loader, &object) == platform::Ok &&
            object != nullptr,
        "a loader");
  if (object != nullptr) static_cast<platform::music::Loader*>(object)->Release();
  Check(platform::Com().CoCreateInstance(platform::music::ObjectClass::Loader, nullptr) < 0,
        "no place for the object");
  platform::Com().CoUninitialize();

  // The services are uninstalled before their owner is destroyed. The reset is explicit because
  // std::exit does not run the destructors of local variables.
  platform::Uninstall();
  system.reset();
  std::exit(failures == 0 ? 0 : 1);
}

// A pattern searched for in the child's standard error: SDL's own reason may be any text within
// one line, and other lines may stand between the two messages. The caption goes in as Shift-JIS
// bytes and is expected out as UTF-8.
constexpr const char* NoDisplayLine =
    "nakrulen: no display found \\(SDL: [^\n]+\\); run it in a graphical session or set DISPLAY\n"
    "(.|\n)*nakrulen: エラー: res/image.bmp\n";

TEST(NoDisplay, AnUnavailableVideoDriverLeavesEveryServiceWorking) {
  // In this style the child runs the test program afresh instead of continuing from a bare fork,
  // and its changes to the environment stay out of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutVideo("no-such-driver"), ::testing::ExitedWithCode(0), NoDisplayLine);
}

TEST(NoDisplay, NoDisplayAtAllIsNotTakenForOne) {
  // SDL would fall back to its offscreen driver, whose windows nobody sees.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutVideo(nullptr), ::testing::ExitedWithCode(0), NoDisplayLine);
}

}  // namespace
