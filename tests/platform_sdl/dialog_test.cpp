// SPDX-License-Identifier: MIT
// The screen-mode dialog on a real display, with the game's own description and procedure,
// driven by pushed mouse and keyboard events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <vector>

#include "app/app.h"
#include "app/resources.h"
#include "platform/sdl/dialog/modal_dialog.h"
#include "tests/platform_sdl/sdl_test_support.h"

namespace {

namespace msg = platform::msg;

// One scripted step of a user at the dialog, pushed once the dialog is up.
using Step = std::function<void(platform::DialogHandle)>;

struct Session {
  std::vector<Step> steps;
  std::vector<uintptr_t> commands;  // the Command ids the procedure got, in order
  std::vector<uint32_t> messages;
  bool windowChecked = false;  // "ウィンドウ" was checked right after InitDialog
};
Session* session = nullptr;

// The game's dialog procedure, watched.
intptr_t WatchedProc(platform::DialogHandle dialog, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) {
  session->messages.push_back(message);
  if (message == msg::Command) session->commands.push_back(wParam);
  const intptr_t result = ModeDialogProc(dialog, message, wParam, lParam);
  if (message == msg::InitDialog) {
    session->windowChecked = platform::sdl::IsDialogButtonChecked(dialog, IdWindowRadio) &&
                             !platform::sdl::IsDialogButtonChecked(dialog, IdFullScreenRadio);
    for (const Step& step : session->steps) step(dialog);
  }
  return result;
}

Step Key(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  return [=](platform::DialogHandle dialog) {
    sdltest::PushKey(static_cast<uint32_t>(dialog), scancode, sym, true, false, mod);
    sdltest::PushKey(static_cast<uint32_t>(dialog), scancode, sym, false, false, mod);
  };
}
const Step Enter = Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
const Step Space = Key(SDL_SCANCODE_SPACE, SDLK_SPACE);
const Step Tab = Key(SDL_SCANCODE_TAB, SDLK_TAB);
const Step ShiftTab = Key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT);
const Step Down = Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
const Step Up = Key(SDL_SCANCODE_UP, SDLK_UP);
const Step Escape = Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);

SDL_Point CentreOf(platform::DialogHandle dialog, int32_t id) {
  SDL_Rect rect{};
  EXPECT_TRUE(platform::sdl::DialogControlRect(dialog, id, rect)) << id;
  return SDL_Point{rect.x + rect.w / 2, rect.y + rect.h / 2};
}

Step Click(int32_t id) {
  return [=](platform::DialogHandle dialog) {
    const SDL_Point at = CentreOf(dialog, id);
    sdltest::PushMouseButton(static_cast<uint32_t>(dialog), at.x, at.y, true);
    sdltest::PushMouseButton(static_cast<uint32_t>(dialog), at.x, at.y, false);
  };
}

// Presses on a control, leaves it with the button held and lets go outside: no click.
Step PressAndSlideOff(int32_t id) {
  return [=](platform::DialogHandle dialog) {
    const SDL_Point at = CentreOf(dialog, id);
    sdltest::PushMouseButton(static_cast<uint32_t>(dialog), at.x, at.y, true);
    sdltest::PushMouseMotion(static_cast<uint32_t>(dialog), 1, 1);
    sdltest::PushMouseButton(static_cast<uint32_t>(dialog), 1, 1, false);
  };
}

const Step Close = [](platform::DialogHandle dialog) {
  sdltest::PushWindowEvent(static_cast<uint32_t>(dialog), SDL_WINDOWEVENT_CLOSE);
};
const Step Quit = [](platform::DialogHandle) { sdltest::PushQuit(); };

struct DialogCase {
  const char* name;
  std::vector<Step> steps;
  intptr_t result;
  int32_t displayMode;
  std::vector<uintptr_t> commands;
};

class DialogTest : public sdltest::DisplayTest {};

TEST_F(DialogTest, MouseAndKeyboardWorkTheDialogLikeADialog) {
  const std::vector<DialogCase> cases = {
      {"Enter presses START at once", {Enter}, IdStart, 1, {IdStart}},
      {"Space presses the focused START", {Space}, IdStart, 1, {IdStart}},
      {"Tab, Tab, Down selects full screen, Tab and Space press START",
       {Tab, Tab, Down, Tab, Space},
       IdStart,
       0,
       {IdFullScreenRadio, IdStart}},
      {"Shift-Tab reaches the radio group backwards; Enter there presses the default START",
       {ShiftTab, Down, Enter},
       IdStart,
       0,
       {IdFullScreenRadio, IdStart}},
      {"arrows wrap within the group and select as they go",
       {ShiftTab, Down, Down, Enter},
       IdStart,
       1,
       {IdFullScreenRadio, IdWindowRadio, IdStart}},
      {"Up from the first radio button wraps to the last",
       {ShiftTab, Up, Space, Enter},
       IdStart,
       0,
       {IdFullScreenRadio, IdFullScreenRadio, IdStart}},
      {"Tab moves to EXIT and Enter presses the focused button", {Tab, Enter}, IdExit, 1, {IdExit}},
      {"arrow keys move between the push buttons too", {Down, Space}, IdExit, 1, {IdExit}},
      {"Escape does nothing; Enter still presses START", {Escape, Enter}, IdStart, 1, {IdStart}},
      {"a click on full screen, then on START",
       {Click(IdFullScreenRadio), Click(IdStart)},
       IdStart,
       0,
       {IdFullScreenRadio, IdStart}},
      {"full screen, then window: the last click counts",
       {Click(IdFullScreenRadio), Click(IdWindowRadio), Click(IdStart)},
       IdStart,
       1,
       {IdFullScreenRadio, IdWindowRadio, IdStart}},
      {"a click on EXIT", {Click(IdExit)}, IdExit, 1, {IdExit}},
      {"sliding off a pressed button is no click",
       {PressAndSlideOff(IdExit), Enter},
       IdExit,
       1,
       {IdExit}},
      {"after a click the radio button has the focus: Enter presses START",
       {Click(IdFullScreenRadio), Enter},
       IdStart,
       0,
       {IdFullScreenRadio, IdStart}},
      {"closing the window ends it with EXIT", {Close}, IdExit, 1, {}},
      {"a quit request ends it with EXIT", {Quit}, IdExit, 1, {}},
  };
  for (const DialogCase& c : cases) {
    ResetAppState();
    Session watched;
    watched.steps = c.steps;
    session = &watched;
    // A case whose events went astray would wait for ever: a quit request ends it after
    // 20 s, and the case fails by its name instead of the whole test timing out.
    static std::atomic<bool> stuck;
    stuck = false;
    const SDL_TimerID watchdog = SDL_AddTimer(
        20000,
        [](uint32_t, void*) -> uint32_t {
          stuck = true;
          sdltest::PushQuit();
          return 0;
        },
        nullptr);
    const intptr_t result = platform::Dialogs().DialogBox(modeDialog, WatchedProc);
    SDL_RemoveTimer(watchdog);
    session = nullptr;
    EXPECT_FALSE(stuck) << c.name << ": the dialog was still up after 20 s";
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(DisplayMode, c.displayMode) << c.name;
    EXPECT_EQ(watched.commands, c.commands) << c.name;
    ASSERT_FALSE(watched.messages.empty()) << c.name;
    EXPECT_EQ(watched.messages.front(), msg::InitDialog) << c.name;
    EXPECT_TRUE(watched.windowChecked) << c.name;
  }
}

TEST_F(DialogTest, ClosingSendsDestroyAndTheWindowGoesWithTheDialog) {
  ResetAppState();
  Session watched;
  uint32_t dialogWindow = 0;
  watched.steps = {[&](platform::DialogHandle dialog) {
                     dialogWindow = static_cast<uint32_t>(dialog);
                     SDL_Window* window = SDL_GetWindowFromID(dialogWindow);
                     ASSERT_NE(window, nullptr);
                     EXPECT_STREQ(SDL_GetWindowTitle(window), "画面モードを選んで下さい");
                     int width = 0, height = 0;
                     SDL_GetWindowSize(window, &width, &height);
                     // 90 x 115 dialog units of a 12-pixel font, drawn twice as large.
                     EXPECT_GT(width, 200);
                     EXPECT_LT(width, 400);
                     EXPECT_GT(height, 250);
                     EXPECT_LT(height, 500);
                   },
                   Close};
  session = &watched;
  EXPECT_EQ(platform::Dialogs().DialogBox(modeDialog, WatchedProc), IdExit);
  session = nullptr;
  EXPECT_EQ(watched.messages.back(), msg::Destroy);
  EXPECT_EQ(SDL_GetWindowFromID(dialogWindow), nullptr);
  // Afterwards the dialog's handle reaches nothing.
  platform::sdl::EndDialog(dialogWindow, 5);
  platform::sdl::CheckDialogButton(dialogWindow, IdWindowRadio, false);
  SDL_Rect rect;
  EXPECT_FALSE(platform::sdl::DialogControlRect(dialogWindow, IdStart, rect));
}

intptr_t IgnoringProc(platform::DialogHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

TEST_F(DialogTest, AProcedureThatDoesNotEndItOnDestroyGetsAFailedDialog) {
  // The window closes whatever the procedure does, so the dialog cannot go on.
  const platform::DialogControl button{
      1, "OK", platform::ControlKind::DefaultPushButton, true, false, 4, 4, 40, 14};
  const platform::DialogTemplate dialog{1, "t", "", 9, 0, 0, 50, 25, &button, 1};
  sdltest::PushQuit();
  EXPECT_EQ(platform::Dialogs().DialogBox(dialog, IgnoringProc), -1);
}

intptr_t EndingAtInitProc(platform::DialogHandle dialog, uint32_t message, uintptr_t, intptr_t) {
  if (message == msg::InitDialog) platform::Dialogs().EndDialog(dialog, 42);
  if (message == msg::Command) ADD_FAILURE() << "no command after the end";
  return 1;
}

TEST_F(DialogTest, EndingInInitDialogEndsBeforeAnyInputAndAnEmptyDialogWorks) {
  const platform::DialogTemplate empty{1, nullptr, nullptr, 0, 0, 0, 40, 20, nullptr, 0};
  sdltest::PushKey(0, SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(platform::Dialogs().DialogBox(empty, EndingAtInitProc), 42);
  EXPECT_EQ(platform::Dialogs().DialogBox(modeDialog, EndingAtInitProc), 42);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace

namespace {

// Counts the windows shown while it watches; pushes a quit request after five seconds, so a
// dialog that waits for an answer fails the test rather than hanging it.
class ShownWindows {
 public:
  ShownWindows() {
    SDL_AddEventWatch(OnEvent, this);
    timer_ = SDL_AddTimer(5000, OnTimeout, this);
  }
  ~ShownWindows() {
    SDL_RemoveTimer(timer_);
    SDL_DelEventWatch(OnEvent, this);
  }
  ShownWindows(const ShownWindows&) = delete;
  ShownWindows& operator=(const ShownWindows&) = delete;
  int shown = 0;
  std::atomic<bool> timedOut{false};

 private:
  static int OnEvent(void* data, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN)
      ++static_cast<ShownWindows*>(data)->shown;
    return 1;
  }
  static Uint32 OnTimeout(Uint32, void* data) {
    static_cast<ShownWindows*>(data)->timedOut = true;
    sdltest::PushQuit();
    return 0;
  }
  SDL_TimerID timer_ = 0;
};

// One signal that asks the program to end closes the dialog that is up and every dialog and
// message box after it at once, as a quit request (the close box of the main window) does:
// the game does not wait at a box per signal.
TEST_F(DialogTest, OneQuitSignalOrRequestClosesTheDialogUpAndEveryOneAfterIt) {
  const auto raise = [](int signal) -> Step {
    return [signal](platform::DialogHandle) { std::raise(signal); };
  };
  const struct {
    const char* name;
    Step asking;
  } cases[] = {{"SIGTERM", raise(SIGTERM)}, {"SIGINT", raise(SIGINT)},
               {"SIGHUP", raise(SIGHUP)}, {"a quit request", Quit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh platform, which has had no quit request yet
    SetUp();
    Session watched;
    watched.steps = {c.asking};
    session = &watched;
    {
      const ShownWindows windows;
      EXPECT_EQ(platform::Dialogs().DialogBox(modeDialog, WatchedProc), IdExit);
      EXPECT_EQ(windows.shown, 1);
      EXPECT_FALSE(windows.timedOut);
    }
    watched.steps.clear();
    const ShownWindows windows;
    platform::Dialogs().MessageBox("HAL", nullptr);
    platform::Dialogs().MessageBox("REF", nullptr);
    EXPECT_EQ(platform::Dialogs().DialogBox(modeDialog, WatchedProc), IdExit);
    EXPECT_EQ(windows.shown, 0) << "no box waits after the quit";
    EXPECT_FALSE(windows.timedOut);
    EXPECT_EQ(watched.messages, (std::vector<uint32_t>{msg::InitDialog, msg::Destroy,
                                                       msg::InitDialog, msg::Destroy}));
    session = nullptr;
  }
}

}  // namespace
