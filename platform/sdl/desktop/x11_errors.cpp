#include "platform/sdl/desktop/x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {

bool IsGoneWindowWakeup(int errorCode, int requestCode) {
  return errorCode == BadWindow && requestCode == X_SendEvent;
}

namespace {

XErrorHandler previousHandler = nullptr;

int PassGoneWindowWakeups(Display* display, XErrorEvent* error) {
  if (IsGoneWindowWakeup(error->error_code, error->request_code)) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void LetGoneWindowWakeupsPass() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  const XErrorHandler before = XSetErrorHandler(PassGoneWindowWakeups);
  // Installed a second time, the handler before it is this one: keep the first one's.
  if (before != PassGoneWindowWakeups) previousHandler = before;
}

}  // namespace platform::sdl
