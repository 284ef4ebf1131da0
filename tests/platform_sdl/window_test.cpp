// SPDX-License-Identifier: MIT
// The main window on a real display: creation and placement, messages from SDL events, focus
// through the X server, the wait for messages, cursor and clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/graphics/present_layout.h"
#include "platform/sdl/window/message_queue.h"
#include "platform/sdl/window/window_layout.h"
#include "platform/sdl/window/window_registry.h"
#include "tests/platform_sdl/sdl_test_support.h"

namespace {

using platform::Message;
namespace msg = platform::msg;
namespace style = platform::style;

constexpr char ClassName[] = " - Nakrulen - ";

// What the window procedure was sent, in order.
std::vector<Message> received;

intptr_t RecordingProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) {
  received.push_back(Message{window, message, wParam, lParam});
  return 0;
}

class WindowTest : public sdltest::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    received.clear();
    RegisterRecordingClass();
  }

  void RegisterRecordingClass() {
    platform::WindowClass windowClass;
    windowClass.proc = RecordingProc;
    windowClass.className = ClassName;
    ASSERT_TRUE(platform::Windows().RegisterClass(windowClass));
  }

  // A platform made with these options in place of the fixture's.
  void RemakePlatform(const platform::sdl::PlatformOptions& options) {
    platform::Uninstall();
    system_.reset();
    system_ = platform::sdl::CreatePlatform(options);
    platform::Install(system_->Services());
    RegisterRecordingClass();
  }

  // The game's own start-up placement: a 640 x 480 client area grown by the frame.
  platform::WindowHandle CreateMainWindow(const char* title = ClassName) {
    const platform::Rect desktop = platform::Windows().GetDesktopRect();
    const platform::Rect frame =
        platform::Windows().AdjustWindowRect({0, 0, 640, 480}, style::Popup | style::Caption | style::SysMenu);
    const platform::WindowHandle window = platform::Windows().CreateWindow(
        ClassName, title, style::Visible | style::SysMenu | style::MinimizeBox,
        desktop.right / 2 - 320, desktop.bottom / 2 - 240, frame.right - frame.left,
        frame.bottom - frame.top);
    platform::Windows().ShowWindow(window);
    return window;
  }

  // The game's clipping rectangle (1, 1)-(639, 479) of the window's client space confines
  // the cursor to this rectangle of the window.
  void ExpectClipConfinesTo(platform::WindowHandle window, const SDL_Rect& expected) {
    const platform::Point origin = platform::Windows().ClientToScreen(window, {0, 0});
    const platform::Rect clip{origin.x + 1, origin.y + 1, origin.x + 639, origin.y + 479};
    platform::Cursor().ClipCursor(&clip);
    const SDL_Rect* confined = SDL_GetWindowMouseRect(platform::sdl::WindowFromHandle(window));
    ASSERT_NE(confined, nullptr);
    EXPECT_EQ(confined->x, expected.x);
    EXPECT_EQ(confined->y, expected.y);
    EXPECT_EQ(confined->w, expected.w);
    EXPECT_EQ(confined->h, expected.h);
  }

  // Lets SDL catch up with the X server (placement, focus), keeping the messages.
  std::vector<Message> Settle(uint32_t ms = 300) { return Collect(ms); }

  static bool Has(const std::vector<Message>& messages, uint32_t message, uintptr_t wParam) {
    return std::any_of(messages.begin(), messages.end(), [&](const Message& m) {
      return m.message == message && m.wParam == wParam;
    });
  }
  static std::vector<Message> Only(const std::vector<Message>& messages, uint32_t message) {
    std::vector<Message> kept;
    for (const Message& m : messages)
      if (m.message == message) kept.push_back(m);
    return kept;
  }
};

void ExpectClientSize(platform::WindowService& system, platform::WindowHandle window, int width,
                      int height, const char* when) {
  const platform::Rect client = system.GetClientRect(window);
  EXPECT_EQ(client.left, 0) << when;
  EXPECT_EQ(client.top, 0) << when;
  EXPECT_EQ(client.right, width) << when;
  EXPECT_EQ(client.bottom, height) << when;
}

TEST_F(WindowTest, CreateIsSentBeforeCreateWindowReturnsAndTheTitleIsConverted) {
  // "テスト窓"
  const platform::WindowHandle window = CreateMainWindow("\x83\x65\x83\x58\x83\x67\x91\x8B");
  ASSERT_NE(window, 0u);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front().message, msg::Create);
  EXPECT_EQ(received.front().window, window);
  SDL_Window* sdlWindow = platform::sdl::WindowFromHandle(window);
  ASSERT_NE(sdlWindow, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "テスト窓");
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN, SDL_WINDOW_SHOWN);
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_BORDERLESS, 0u);
  EXPECT_EQ(platform::sdl::WindowFromHandle(window + 1000), nullptr);
  EXPECT_EQ(platform::Windows().CreateWindow("no such class", "", style::Visible, 0, 0, 10, 10), 0u);
}

TEST_F(WindowTest, TheClientAreaStays640By480ThroughEveryModeSwitch) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle();
  ExpectClientSize(platform::Windows(), window, 640, 480, "after creation");

  // What the F key does, twice over: full screen, window, full screen, window.
  const platform::Rect desktop = platform::Windows().GetDesktopRect();
  for (int round = 0; round < 2; ++round) {
    platform::Windows().SetWindowStyle(window, style::Popup);
    platform::Windows().SetWindowPos(window, desktop.left, desktop.top, desktop.right, desktop.bottom, true);
    Settle();
    ExpectClientSize(platform::Windows(), window, desktop.right - desktop.left, desktop.bottom - desktop.top,
                     "covering the desktop");
    // Borderless over the desktop; on Wayland the compositor's full screen.
    EXPECT_NE(SDL_GetWindowFlags(platform::sdl::WindowFromHandle(window)) &
                  (platform::sdl::OnWayland() ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_BORDERLESS),
              0u);
    const platform::Point origin = platform::Windows().ClientToScreen(window, {0, 0});
    EXPECT_EQ(origin.x, desktop.left);
    EXPECT_EQ(origin.y, desktop.top);

    platform::Windows().SetWindowStyle(window, style::Caption | style::SysMenu | style::MinimizeBox);
    platform::Windows().SetWindowPos(window, desktop.left, desktop.top, desktop.right, desktop.bottom, true);
    const platform::Rect frame =
        platform::Windows().AdjustWindowRect({0, 0, 640, 480}, style::Popup | style::Caption | style::SysMenu);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    platform::Windows().SetWindowPos(window, (desktop.right - width) / 2, (desktop.bottom - height) / 2, width,
                          height, true);
    Settle();
    ExpectClientSize(platform::Windows(), window, 640, 480, "back in a window");
    EXPECT_EQ(SDL_GetWindowFlags(platform::sdl::WindowFromHandle(window)) & SDL_WINDOW_BORDERLESS,
              0u);
    // The client area sits inside the window placed at the centre, by the frame.
    const platform::Point client = platform::Windows().ClientToScreen(window, {10, 20});
    EXPECT_EQ(client.x, (desktop.right - width) / 2 - frame.left + 10);
    EXPECT_EQ(client.y, (desktop.bottom - height) / 2 - frame.top + 20);
  }
}

TEST_F(WindowTest, KeysBecomeKeyDownWithVirtualKeysAndTheRepeatBit) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle();
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    bool repeat;
    uint32_t virtualKey;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, 0x1B},
      {SDL_SCANCODE_F, SDLK_f, false, 0x46},
      {SDL_SCANCODE_F, SDLK_f, true, 0x46},
      {SDL_SCANCODE_F, SDLK_f, true, 0x46},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, false, 0x0D},
      {SDL_SCANCODE_UP, SDLK_UP, false, 0x26},
      {SDL_SCANCODE_F1, SDLK_F1, false, 0x70},
      {SDL_SCANCODE_7, SDLK_7, false, 0x37},
  };
  for (const Case& c : cases) sdltest::PushKey(window, c.scancode, c.sym, true, c.repeat);
  sdltest::PushKey(0, SDL_SCANCODE_Z, SDLK_z);  // a key SDL gave no window: the main one's
  sdltest::PushKey(window, SDL_SCANCODE_MUTE, SDLK_MUTE);  // no virtual key: no message
  sdltest::PushKey(window, SDL_SCANCODE_F, SDLK_f, false);
  const std::vector<Message> messages =
      Collect(1000, [](const std::vector<Message>& m) { return !Only(m, msg::KeyUp).empty(); });

  const std::vector<Message> downs = Only(messages, msg::KeyDown);
  ASSERT_EQ(downs.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(downs[i].window, window);
    EXPECT_EQ(downs[i].wParam, cases[i].virtualKey) << i;
    EXPECT_EQ((downs[i].lParam & platform::sdl::KeyRepeatBit) != 0, cases[i].repeat) << i;
    EXPECT_EQ(downs[i].lParam & 0xFFFF, 1) << "repeat count";
  }
  EXPECT_EQ(downs.back().window, window);
  EXPECT_EQ(downs.back().wParam, 0x5Au);
  const std::vector<Message> ups = Only(messages, msg::KeyUp);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, 0x46u);
  EXPECT_NE(ups[0].lParam & platform::sdl::KeyReleaseBit, 0);

  // Dispatching hands a message to the window's procedure.
  received.clear();
  platform::Windows().DispatchMessage(downs[0]);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, msg::KeyDown);
  EXPECT_EQ(received[0].wParam, 0x1Bu);
}

TEST_F(WindowTest, FocusChangesBecomeOneActivateAppEach) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle(500);
  sdltest::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);  // whatever the state was
  Collect(100);
  for (SDL_WindowEventID what :
       {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
        SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED})
    sdltest::PushWindowEvent(window, what);
  const std::vector<Message> activations = Only(Collect(300), msg::ActivateApp);
  ASSERT_EQ(activations.size(), 3u);
  EXPECT_EQ(activations[0].wParam, 1u);
  EXPECT_EQ(activations[1].wParam, 0u);
  EXPECT_EQ(activations[2].wParam, 1u);
  EXPECT_EQ(activations[0].window, window);
}

// Pushes a key of the main window from SDL's timer thread, some time into a wait.
Uint32 PushLateKey(Uint32, void* window) {
  sdltest::PushKey(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), SDL_SCANCODE_G,
                   SDLK_g);
  return 0;
}

TEST_F(WindowTest, WaitMessageEndsOnAMessageOrAtItsDeadlineAndNotBefore) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle(500);
  const uint32_t id = static_cast<uint32_t>(window);
  using Before = std::function<void()>;
  const Before nothing = [] {};
  const Before key = [&] { sdltest::PushKey(id, SDL_SCANCODE_F, SDLK_f); };
  // Events that bring no message: the wait goes on through them.
  const Before noMessage = [&] {
    sdltest::PushMouseMotion(id, 10, 20);
    sdltest::PushKey(id, SDL_SCANCODE_MUTE, SDLK_MUTE);  // no virtual key
    sdltest::PushKey(id + 1000, SDL_SCANCODE_F, SDLK_f);  // not a window of ours
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
  };
  const Before queued = [&] { platform::Windows().PostQuitMessage(3); };
  struct Case {
    const char* name;
    Before before;
    uint32_t lateKeyMs;  // a key (G) pushed this long into the wait; 0 for none
    uint32_t timeoutMs;
    uint32_t message;    // the message the wait ends on (a key's wParam); 0: it times out
    uintptr_t wParam;
    uint32_t atLeastMs;  // by the game's clock
  };
  constexpr uint32_t KeyDown = msg::KeyDown;
  const Case cases[] = {
      {"a key of ours", key, 0, 10000, KeyDown, 'F', 0},
      {"a key of ours, no limit", key, 0, platform::WaitForever, KeyDown, 'F', 0},
      {"a key of ours, a timeout longer than SDL's int", key, 0, 0x80000000u, KeyDown, 'F', 0},
      {"a key of ours, the longest timeout", key, 0, 0xFFFFFFFEu, KeyDown, 'F', 0},
      {"events without a message, then a key", noMessage, 150, 10000, KeyDown, 'G', 149},
      {"events without a message, then a key, no limit", noMessage, 150, platform::WaitForever,
       KeyDown, 'G', 149},
      {"events without a message, then a key, a long timeout", noMessage, 150, 0xFFFFFFFEu,
       KeyDown, 'G', 149},
      {"a timeout of 0", nothing, 0, 0, 0, 0, 0},
      {"a timeout of 0 through events without a message", noMessage, 0, 0, 0, 0, 0},
      {"a message already queued, timeout 0", queued, 0, 0, msg::Quit, 3, 0},
      {"a message already queued, no limit", queued, 0, platform::WaitForever, msg::Quit, 3, 0},
      {"nothing for 1 ms", nothing, 0, 1, 0, 0, 1},
      {"nothing for 3 ms", nothing, 0, 3, 0, 0, 3},
      {"events without a message for 40 ms", noMessage, 0, 40, 0, 0, 40},
      {"events without a message for 150 ms", noMessage, 0, 150, 0, 0, 150},
  };
  // Loose enough for a loaded machine: a wait that missed its end would take far longer.
  constexpr uint64_t Slack = 2000;
  for (const Case& c : cases) {
    Collect(50);  // nothing left over from the case before
    c.before();
    const uint64_t start = platform::sdl::ClockMs();
    const SDL_TimerID timer =
        c.lateKeyMs != 0
            ? SDL_AddTimer(c.lateKeyMs, PushLateKey, reinterpret_cast<void*>(uintptr_t{id}))
            : 0;
    const bool waiting = platform::Windows().WaitMessage(c.timeoutMs);
    const uint64_t took = platform::sdl::ClockMs() - start;
    if (timer != 0) SDL_RemoveTimer(timer);
    EXPECT_EQ(waiting, c.message != 0) << c.name;
    EXPECT_GE(took, c.atLeastMs) << c.name;
    EXPECT_LE(took, c.atLeastMs + Slack) << c.name;
    // A wait that says a message is there has it on the queue (not an event still in SDL's).
    if (waiting && c.message != 0) {
      platform::Message first{};
      EXPECT_TRUE(platform::Windows().PeekMessage(first)) << c.name;
      EXPECT_EQ(first.message, c.message) << c.name;
      EXPECT_EQ(first.wParam, c.wParam) << c.name;
    }
  }
}

// Runs xdotool; false when it is not there or fails.
bool XdoTool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST_F(WindowTest, FocusGivenByTheXServerActivatesAndDeactivates) {
  SKIP_ON_WAYLAND("the compositor gives the focus, not the X server");
  if (!XdoTool("version")) SKIP_OR_FAIL_WITHOUT("no xdotool");
  const platform::WindowHandle window = CreateMainWindow("nakrulen focus test main");
  ASSERT_NE(window, 0u);
  // The state the activations so far say, and waiting for a change of it.
  int active = -1;
  auto waitFor = [&](bool wanted) {
    const std::vector<Message> messages = Collect(3000, [&](const std::vector<Message>& m) {
      return !m.empty() && m.back().message == msg::ActivateApp &&
             m.back().wParam == (wanted ? 1u : 0u);
    });
    for (const Message& m : Only(messages, msg::ActivateApp)) {
      EXPECT_EQ(m.window, window);
      active = m.wParam != 0 ? 1 : 0;
    }
    return active == (wanted ? 1 : 0);
  };
  // A shown window gets the focus (SDL gives it when there is no window manager, a window
  // manager activates a raised window), and with it the first activation.
  EXPECT_TRUE(waitFor(true)) << "shown";

  // Another application's window; showing it may already take the focus.
  SDL_Window* other =
      SDL_CreateWindow("nakrulen focus test other", 0, 0, 100, 100, SDL_WINDOW_SHOWN);
  ASSERT_NE(other, nullptr);
  Collect(500);
  ASSERT_TRUE(XdoTool("search --name '^nakrulen focus test main$' windowfocus --sync"));
  EXPECT_TRUE(waitFor(true)) << "focus on ours";
  ASSERT_TRUE(XdoTool("search --name '^nakrulen focus test other$' windowfocus --sync"));
  EXPECT_TRUE(waitFor(false)) << "focus elsewhere";
  ASSERT_TRUE(XdoTool("search --name '^nakrulen focus test main$' windowfocus --sync"));
  EXPECT_TRUE(waitFor(true)) << "focus back";
  SDL_DestroyWindow(other);
}

TEST_F(WindowTest, ClosingDestroysOnceAndQuitCarriesItsCode) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle();
  sdltest::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
  sdltest::PushQuit();  // the quit request that may follow a close
  const std::vector<Message> destroys = Only(Collect(300), msg::Destroy);
  ASSERT_EQ(destroys.size(), 1u);
  EXPECT_EQ(destroys[0].window, window);

  platform::Windows().PostQuitMessage(7);
  const std::vector<Message> quits = Only(Collect(100), msg::Quit);
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(quits[0].wParam, 7u);
}

TEST_F(WindowTest, AQuitRequestDestroysTheMainWindowAndCloseThroughDefWindowProcToo) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle();
  sdltest::PushQuit();
  const std::vector<Message> destroys = Only(Collect(300), msg::Destroy);
  ASSERT_EQ(destroys.size(), 1u);
  EXPECT_EQ(destroys[0].window, window);

  // A second window: Close handed to DefWindowProc destroys it at once.
  const platform::WindowHandle second =
      platform::Windows().CreateWindow(ClassName, "second", style::Popup, 0, 0, 50, 50);
  ASSERT_NE(second, 0u);
  received.clear();
  EXPECT_EQ(platform::Windows().DefWindowProc(second, msg::Close, 0, 0), 0);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, msg::Destroy);
  EXPECT_EQ(received[0].window, second);
  EXPECT_EQ(platform::Windows().DefWindowProc(second, msg::KeyDown, 0x46, 0), 0);
  EXPECT_EQ(received.size(), 1u) << "other messages do nothing";
}

TEST_F(WindowTest, TheCursorCounterClippingAndPosition) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  Settle();
  EXPECT_EQ(platform::Cursor().ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(platform::Cursor().ShowCursor(false), -2);
  EXPECT_EQ(platform::Cursor().ShowCursor(true), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "still below zero";
  EXPECT_EQ(platform::Cursor().ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  SDL_Window* sdlWindow = platform::sdl::WindowFromHandle(window);
  ExpectClipConfinesTo(window, {1, 1, 638, 478});
  platform::Cursor().ClipCursor(nullptr);
  EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr);

  SKIP_ON_WAYLAND("a client cannot move the pointer");
  SDL_WarpMouseGlobal(123, 45);
  Settle(100);
  const platform::Point cursor = platform::Cursor().GetCursorPos();
  EXPECT_EQ(cursor.x, 123);
  EXPECT_EQ(cursor.y, 45);
}

TEST_F(WindowTest, InFullScreenTheCursorIsInTheGamesSpace) {
  const platform::WindowHandle window = CreateMainWindow();
  ASSERT_NE(window, 0u);
  const platform::Rect desktop = platform::Windows().GetDesktopRect();
  platform::Windows().SetWindowStyle(window, style::Popup);
  platform::Windows().SetWindowPos(window, desktop.left, desktop.top, desktop.right, desktop.bottom, true);
  Settle();
  // The game's device shows a 640 x 480 back buffer in the window.
  platform::sdl::SetPictureSize(platform::sdl::WindowFromHandle(window), 640, 480);
  // The picture as large as fits the desktop: on Xvfb's 1280 x 1024, twice the size at
  // (0, 32), so that the game's (320, 100) is shown from the desktop's (640, 232).
  const platform::sdl::PresentLayout layout = platform::sdl::LayoutFor(
      desktop.right - desktop.left, desktop.bottom - desktop.top, 640, 480, false);
  const platform::Point origin = platform::Windows().ClientToScreen(window, {0, 0});
  const platform::Point shown = platform::sdl::BackBufferToClient(layout, {320, 100});
  if (desktop.right == 1280 && desktop.bottom == 1024) {
    EXPECT_EQ(shown.x, 640);
    EXPECT_EQ(shown.y, 232);
  }
  // The game's clipping rectangle (1, 1)-(639, 479) confines the cursor to the part of the
  // picture that shows it.
  const platform::Rect clip{origin.x + 1, origin.y + 1, origin.x + 639, origin.y + 479};
  platform::Cursor().ClipCursor(&clip);
  const SDL_Rect* confined = SDL_GetWindowMouseRect(platform::sdl::WindowFromHandle(window));
  ASSERT_NE(confined, nullptr);
  const platform::Point topLeft = platform::sdl::BackBufferToClient(layout, {1, 1});
  const platform::Point bottomRight = platform::sdl::BackBufferToClient(layout, {639, 479});
  EXPECT_EQ(confined->x, topLeft.x);
  EXPECT_EQ(confined->y, topLeft.y);
  EXPECT_EQ(confined->w, bottomRight.x - topLeft.x);
  EXPECT_EQ(confined->h, bottomRight.y - topLeft.y);
  if (desktop.right == 1280 && desktop.bottom == 1024) {
    EXPECT_EQ(confined->x, 2);
    EXPECT_EQ(confined->y, 34);
    EXPECT_EQ(confined->w, 1276);
    EXPECT_EQ(confined->h, 956);
  }
  platform::Cursor().ClipCursor(nullptr);

  SKIP_ON_WAYLAND("a client cannot move the pointer");
  SDL_WarpMouseGlobal(origin.x + shown.x + 1, origin.y + shown.y + 1);  // within that pixel
  Settle(100);
  const platform::Point cursor = platform::Cursor().GetCursorPos();
  EXPECT_EQ(cursor.x, origin.x + 320);
  EXPECT_EQ(cursor.y, origin.y + 100);
}

TEST_F(WindowTest, WithWholeNumbersOnlyTheCursorMapsThroughThatPicture) {
  // --integer-scale's option given to the platform: its windows carry it, and the cursor
  // maps through the picture the device shows with it. In a 1000 x 900 client area that
  // picture is the back buffer as it is, at (180, 210); as large as fits it would be
  // 1000 x 750 at (0, 75).
  RemakePlatform({.integerScale = true});
  const platform::WindowHandle window =
      platform::Windows().CreateWindow(ClassName, "whole", style::Popup | style::Visible, 0, 0, 1000, 900);
  ASSERT_NE(window, 0u);
  Settle();
  const platform::Rect client = platform::Windows().GetClientRect(window);
  ASSERT_EQ(client.right, 1000);
  ASSERT_EQ(client.bottom, 900);
  SDL_Window* sdlWindow = platform::sdl::WindowFromHandle(window);
  platform::sdl::SetPictureSize(sdlWindow, 640, 480);  // the game's device's back buffer
  EXPECT_EQ(platform::sdl::WindowLayout(sdlWindow), platform::sdl::LayoutFor(1000, 900, 640, 480, true));

  ExpectClipConfinesTo(window, {181, 211, 638, 478});
  platform::Cursor().ClipCursor(nullptr);
  SKIP_ON_WAYLAND("a client cannot move the pointer");
  const platform::Point origin = platform::Windows().ClientToScreen(window, {0, 0});
  SDL_WarpMouseGlobal(origin.x + 180 + 100, origin.y + 210 + 50);
  Settle(100);
  const platform::Point cursor = platform::Cursor().GetCursorPos();
  EXPECT_EQ(cursor.x, origin.x + 100);
  EXPECT_EQ(cursor.y, origin.y + 50);
}

TEST_F(WindowTest, TheClockAndTheIconOfTheClass) {
  RemakePlatform({.iconFiles = {{102, "res/icon-32.bmp"}}});  // the game's icon resource
  const uint32_t before = platform::Clock().TimeMs();
  platform::Clock().Sleep(30);
  EXPECT_GE(platform::Clock().TimeMs() - before, 25u);  // clocks of the sleep and the count differ a little
  EXPECT_LE(std::abs(static_cast<long>(platform::Clock().CalendarTime() - std::time(nullptr))), 2);

  // The program's icon from the working directory (the source tree here), on the window.
  const platform::IconHandle icon = platform::Windows().LoadIcon(102);
  if (icon == 0) GTEST_SKIP() << "no res/icon-32.bmp";
  platform::WindowClass withIcon;
  withIcon.proc = RecordingProc;
  withIcon.icon = icon;
  withIcon.className = "with icon";
  ASSERT_TRUE(platform::Windows().RegisterClass(withIcon));
  EXPECT_NE(platform::Windows().CreateWindow("with icon", "icon", style::Visible, 0, 0, 100, 100), 0u);
}

TEST_F(WindowTest, MusicObjectsComeFromCoCreateInstance) {
  EXPECT_EQ(platform::Com().CoInitialize(), platform::Ok);
  void* performance = nullptr;
  void* loader = nullptr;
  ASSERT_EQ(platform::Com().CoCreateInstance(platform::music::ObjectClass::Performance, &performance),
            platform::Ok);
  ASSERT_EQ(platform::Com().CoCreateInstance(platform::music::ObjectClass::Loader, &loader), platform::Ok);
  auto* music = static_cast<platform::music::Performance*>(performance);
  EXPECT_EQ(music->Init(nullptr, 0), platform::Ok);
  EXPECT_EQ(music->AddPort(), platform::Ok);
  EXPECT_EQ(music->Stop(), platform::Ok);
  static_cast<platform::music::Loader*>(loader)->Release();
  music->Release();
  platform::Com().CoUninitialize();
}

}  // namespace
