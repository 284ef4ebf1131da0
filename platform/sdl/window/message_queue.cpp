#include "platform/sdl/window/message_queue.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/input/gamepad.h"
#ifdef NAKRULEN_WEB
#include "platform/sdl/web/browser.h"
#endif

namespace platform::sdl {

namespace {

// Keys found by position, for the keys whose code does not follow a character.
struct ScancodeKey {
  SDL_Scancode scancode;
  uint32_t virtualKey;
};
constexpr ScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B},       {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},     {SDL_SCANCODE_RETURN2, 0x0D},
    {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_UP, 0x26},           {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},         {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},     {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},         {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_PAUSE, 0x13},        {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_LSHIFT, 0x10},       {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11},        {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12},         {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_LGUI, 0x5B},         {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},  {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},      {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},        {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

}  // namespace

uint32_t VirtualKeyOf(const SDL_Keysym& key) {
  // Letters and digits by the character the layout puts on the key.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 0x41 + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return 0x30 + (key.sym - SDLK_0);
  const SDL_Scancode code = key.scancode;
  // A layout without Latin letters: the letter keys by position.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 0x41 + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 0x31 + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return 0x30;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return 0x70 + (code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) return 0x7C + (code - SDL_SCANCODE_F13);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return 0x61 + (code - SDL_SCANCODE_KP_1);
  if (code == SDL_SCANCODE_KP_0) return 0x60;
  for (const ScancodeKey& entry : ScancodeKeys)
    if (entry.scancode == code) return entry.virtualKey;
  return 0;
}

int SdlWaitMs(uint64_t remainingMs) {
  // One less than is left: SDL counts its wait from some point inside the current millisecond.
  // A timeout longer than SDL's int (24 days) waits as long as SDL can, and then again.
  if (remainingMs == 0) return 0;
  return static_cast<int>(std::min<uint64_t>(remainingMs - 1, std::numeric_limits<int>::max()));
}

bool MessageQueue::Peek(Message& message, bool pumpEvents) {
  if (pumpEvents) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
  }
  if (queue_.empty()) return false;
  message = queue_.front();
  queue_.pop_front();
  return true;
}

bool MessageQueue::Wait(uint32_t timeoutMs) {
#ifdef NAKRULEN_WEB
  return web::WaitForMessage(*this, timeoutMs);  // gives the browser its turn
#else
  // The game counts in whole milliseconds of its clock: the wait ends as the clock reaches
  // the deadline, not up to a millisecond after it. SDL's own wait is asked for one
  // millisecond less (SdlWaitMs), and the last stretch is slept in short naps.
  const uint64_t deadline = ClockMs() + timeoutMs;
  while (queue_.empty()) {
    int wait = -1;  // SDL's "no limit"
    if (timeoutMs != WaitForever) {
      const uint64_t now = ClockMs();
      if (now >= deadline) return false;
      wait = SdlWaitMs(deadline - now);
    }
    SDL_Event event;
    if (wait == 0) {
      if (!SDL_PollEvent(&event)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
    } else if (SDL_WaitEventTimeout(&event, wait) == 0) {
      if (wait < 0) SDL_Delay(1);  // an error of SDL's: wait again, without spinning
      continue;
    }
    Translate(event);
    while (SDL_PollEvent(&event)) Translate(event);
  }
  return true;
#endif
}

void MessageQueue::PostQuit(int32_t exitCode) {
  Post(0, msg::Quit, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)), 0);
}

void MessageQueue::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  queue_.push_back(Message{window, message, wParam, lParam});
}

void MessageQueue::Activate(WindowHandle window, bool active) {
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
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          windows_.LearnFrame(window);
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
      if (window == 0 && event.key.windowID == 0) window = windows_.MainWindow();
      const uint32_t virtualKey = VirtualKeyOf(event.key.keysym);
      if (window == 0 || virtualKey == 0) break;
      intptr_t lParam = 1;
      if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat != 0) lParam |= KeyRepeatBit;
        Post(window, msg::KeyDown, virtualKey, lParam);
      } else {
        Post(window, msg::KeyUp, virtualKey, lParam | KeyRepeatBit | KeyReleaseBit);
      }
      break;
    }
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
