// SPDX-License-Identifier: MIT
// The X server's errors: a wake-up sent to a window already gone passes, and every other
// error still reaches the handler that was there before the game's, also once SDL's video
// has stopped (when the last errors of SDL's own connection arrive).
#include "platform/sdl/desktop/x11_errors.h"

#include "tests/platform_sdl/sdl_test_support.h"

// Xlib's macros (None, Bool, Status...) clash with names above: it comes last.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

using platform::sdl::IsGoneWindowWakeup;

TEST(X11Errors, OnlyAWakeupSentToAGoneWindowPasses) {
  struct Case {
    int errorCode, requestCode;
    bool passes;
  };
  const Case cases[] = {
      {BadWindow, X_SendEvent, true},
      {BadWindow, X_MapWindow, false},      // a window of ours gone: a real fault
      {BadValue, X_SendEvent, false},       // a malformed event: a real fault
      {BadDrawable, X_SendEvent, false},
      {BadAlloc, X_CreateWindow, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsGoneWindowWakeup(c.errorCode, c.requestCode), c.passes)
        << "error " << c.errorCode << " of request " << c.requestCode;
}

std::vector<int> recordedRequests;

int RecordError(Display*, XErrorEvent* error) {
  recordedRequests.push_back(error->request_code);
  return 0;
}

TEST(X11Errors, AWakeupOfAGoneWindowPassesAndOtherErrorsGoOn) {
  if (!sdltest::HaveDisplay()) SKIP_OR_FAIL_WITHOUT("no DISPLAY");
  recordedRequests.clear();
  XSetErrorHandler(RecordError);  // stands for Xlib's own, which would end the test
  {
    std::unique_ptr<platform::sdl::SdlPlatform> system = platform::sdl::CreatePlatform();
    // A second platform installs nothing twice: an error must not go round in a circle.
    platform::sdl::LetGoneWindowWakeupsPass();

    // As SDL wakes a waiting loop: an event to a window, over a connection of its own.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10,
                                            0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = gone;
    wakeup.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &wakeup);
    XSync(display, False);
    EXPECT_TRUE(recordedRequests.empty()) << "the wake-up's error was handed on";

    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(recordedRequests, std::vector<int>{X_MapWindow});
    XCloseDisplay(display);
  }
  XSetErrorHandler(nullptr);
}

// The handler Xlib calls now.
XErrorHandler CurrentHandler() {
  const XErrorHandler current = XSetErrorHandler(nullptr);
  XSetErrorHandler(current);
  return current;
}

// SDL's video puts its own handler in front of the one it finds and puts that one back as it
// stops, before closing the connection its wake-ups went over: the errors that arrive then
// must find ours.
TEST(X11Errors, OursIsStillInPlaceAsSdlsVideoStops) {
  if (!sdltest::HaveDisplay()) SKIP_OR_FAIL_WITHOUT("no DISPLAY");
  recordedRequests.clear();
  XSetErrorHandler(RecordError);  // stands for Xlib's own, which would end the test
  platform::sdl::CreatePlatform().reset();  // SDL's video started and stopped again
  const XErrorHandler current = CurrentHandler();
  ASSERT_NE(current, RecordError) << "SDL put back the handler from before ours";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XErrorEvent error{};
  error.type = 0;
  error.display = display;
  error.error_code = BadWindow;
  error.request_code = X_SendEvent;
  EXPECT_EQ(current(display, &error), 0);
  EXPECT_TRUE(recordedRequests.empty()) << "the wake-up's error was handed on";
  error.request_code = X_MapWindow;
  current(display, &error);
  EXPECT_EQ(recordedRequests, std::vector<int>{X_MapWindow});
  XCloseDisplay(display);
  XSetErrorHandler(nullptr);
}

}  // namespace
