// SPDX-License-Identifier: MIT
// Shared pieces of the SDL platform tests: a fixture with a real platform on a display (CTest
// gives them an Xvfb; run by hand without a display they skip), pushed SDL events and
// collecting the messages that come back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window/compositor.h"
#include "tests/support/test_display.h"

namespace sdltest {

inline bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) SKIP_OR_FAIL_WITHOUT("no DISPLAY");
    system_ = platform::sdl::CreatePlatform();
    platform::Install(system_->Services());
  }
  void TearDown() override {
    platform::Uninstall();
    system_.reset();
  }

  // Takes messages off the queue for up to `ms` milliseconds, or until `done` says so.
  std::vector<platform::Message> Collect(
      uint32_t ms, const std::function<bool(const std::vector<platform::Message>&)>& done = {}) {
    std::vector<platform::Message> messages;
    const uint32_t deadline = SDL_GetTicks() + ms;
    for (;;) {
      platform::Message message;
      while (platform::Windows().PeekMessage(message)) {
        messages.push_back(message);
        if (done && done(messages)) return messages;
      }
      if (SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) return messages;
      SDL_Delay(5);
    }
  }

  std::unique_ptr<platform::sdl::SdlPlatform> system_;
};

// Gives a window a black picture, as the game's device does. (On Wayland a window is on screen,
// and can have the focus, only once it has a picture.)
inline void ShowBlackPicture(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
}

// Leaves a test that cannot hold where a Wayland compositor has the say, giving the reason.
#define SKIP_ON_WAYLAND(why)                                              \
  do {                                                                    \
    if (platform::sdl::OnWayland()) GTEST_SKIP() << "on Wayland " << (why); \
  } while (false)

inline void PushKey(uint32_t windowId, SDL_Scancode scancode, SDL_Keycode sym, bool down = true,
                    bool repeat = false, uint16_t mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = windowId;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

inline void PushWindowEvent(uint32_t windowId, SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = what;
  SDL_PushEvent(&event);
}

inline void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

inline void PushMouseButton(uint32_t windowId, int x, int y, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = windowId;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

inline void PushMouseMotion(uint32_t windowId, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowId;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.state = SDL_BUTTON_LMASK;
  SDL_PushEvent(&event);
}

}  // namespace sdltest
