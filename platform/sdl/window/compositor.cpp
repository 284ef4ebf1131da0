#include "platform/sdl/window/compositor.h"

#include <cstring>
#include <vector>

namespace platform::sdl {

namespace {

std::vector<SDL_Window*>& Retired() {
  static std::vector<SDL_Window*> windows;
  return windows;
}

}  // namespace

bool OnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

void RetireWindow(SDL_Window* window) {
  if (window == nullptr) return;
  if (!OnWayland() || !SDL_GetHintBoolean(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, SDL_TRUE)) {
    SDL_DestroyWindow(window);  // no libdecor frame to outlive it
    return;
  }
  SDL_HideWindow(window);
  Retired().push_back(window);
}

void DestroyRetiredWindows() {
  // Each is hidden already: destroying it asks the compositor nothing, and so dispatches no
  // event that might reach the decorations of one destroyed before it.
  for (SDL_Window* window : Retired()) SDL_DestroyWindow(window);
  Retired().clear();
}

}  // namespace platform::sdl
