/*
 * Turns SDL events and counted quit signals into window messages, held in one first-in, first-out
 * queue. Peek, when asked to pump, runs every waiting SDL event through Translate before it takes
 * the front message, while Wait leaves the waiting to the target. Translate finds the window's
 * handle in windows_ and posts input directly, but goes through Activate and Destroy for focus and
 * closing, since these decide whether a message is due at all.
 */
#include "platform/sdl/window/message_queue.h"

#include <algorithm>
#include <limits>

#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/input/gamepad.h"
#include "platform/sdl/target.h"
#include "platform/sdl/window/virtual_keys.h"

namespace platform::sdl {

int SdlWaitMs(uint64_t remainingMs) {
  // One less than is left: SDL counts its wait from some point inside the current millisecond.
  // A timeout longer than SDL's int (24 days) waits as long as SDL can, and then again.
  if (remainingMs == 0) return 0;
  // The minimum is taken in 64 bits, before the cast, so a huge remainder cannot turn negative; 21
  // ms left gives 20, and 1 gives 0.
  return static_cast<int>(std::min<uint64_t>(remainingMs - 1, std::numeric_limits<int>::max()));
}

void MessageQueue::PostQuitSignals() {
  static uint32_t posted = 0;
  // The static count is shared by all queues, so a caught signal is posted once; comparing with !=
  // still works when the counter wraps past zero.
  for (const uint32_t caught = target::QuitSignalsCaught(); posted != caught; ++posted) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
}

bool MessageQueue::Peek(Message& message, bool pumpEvents) {
  if (pumpEvents) {
    PostQuitSignals();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
  }
  if (queue_.empty()) return false;
  message = queue_.front();
  queue_.pop_front();
  return true;
}

bool MessageQueue::Wait(uint32_t timeoutMs) { return target::WaitForMessage(*this, timeoutMs); }

void MessageQueue::PostQuit(int32_t exitCode) {
  // Going through uint32_t keeps a negative code from being sign-extended: -1 arrives as
  // 0xFFFFFFFF even where uintptr_t has 64 bits.
  Post(0, msg::Quit, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)), 0);
}

void MessageQueue::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  queue_.push_back(Message{window, message, wParam, lParam});
}

void MessageQueue::Activate(WindowHandle window, bool active) {
  // One flag serves the whole queue, so NoteShown followed by SDL's own focus event posts a single
  // ActivateApp.
  if (window == 0 || active == active_) return;
  active_ = active;
  Post(window, msg::ActivateApp, active ? 1 : 0, 0);
}

void MessageQueue::Destroy(WindowHandle window) {
  if (window != 0 && windows_.MarkDestroyed(window)) Post(window, msg::Destroy, 0, 0);
}

void MessageQueue::NoteShown(WindowHandle window) {
  SDL_Window* sdlWindow = windows_.SdlWindow(window);
  if (sdlWindow != nullptr && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_INPUT_FOCUS) != 0)
    Activate(window, true);
}

void MessageQueue::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      Destroy(windows_.MainWindow());
      break;
    case SDL_WINDOWEVENT: {
      const WindowHandle window = windows_.HandleOf(event.window.windowID);
      if (window == 0) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Destroy(window);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Activate(window, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Activate(window, false);
          break;
        case SDL_WINDOWEVENT_SHOWN:
          NotifyWindowExposed(SDL_GetWindowFromID(event.window.windowID));
          windows_.LearnFrame(window);
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          windows_.LearnFrame(window);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          // What the window showed may be gone: the next present sends all of it.
          NotifyWindowExposed(SDL_GetWindowFromID(event.window.windowID));
          break;
        default:
          break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys go to the window that has them; a key SDL gives no window goes to the main one.
      WindowHandle window = windows_.HandleOf(event.key.windowID);
      // A nonzero ID that windows_ does not know leaves window at 0, and the key is dropped below.
      if (window == 0 && event.key.windowID == 0) window = windows_.MainWindow();
      const uint32_t virtualKey = VirtualKeyOf(event.key.keysym);
      if (window == 0 || virtualKey == 0) break;
      // A first press carries 1, a held key's repeats add KeyRepeatBit, and a release carries 1
      // with both bits.
      intptr_t lParam = 1;
      if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat != 0) lParam |= KeyRepeatBit;
        Post(window, msg::KeyDown, virtualKey, lParam);
      } else {
        Post(window, msg::KeyUp, virtualKey, lParam | KeyRepeatBit | KeyReleaseBit);
      }
      break;
    }
    // Handled by a direct call, like the gamepad events below: Translate posts nothing here, so
    // Peek may drain these and still return false.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      NotifyRenderReset();
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandleGamepadEvent(event);  // a pad plugged in or out
      break;
    default:
      break;
  }
}

}  // namespace platform::sdl
