#include "platform/sdl/window/window_layout.h"

namespace platform::sdl {

namespace {

constexpr char kWholeNumbersOnly[] = "nakrulen.wholeNumbersOnly";
char wholeNumbersOnlyMark;  // the window data's value when set; none otherwise

}  // namespace

void SetWholeNumbersOnly(SDL_Window* window, bool wholeNumbersOnly) {
  if (window != nullptr)
    SDL_SetWindowData(window, kWholeNumbersOnly, wholeNumbersOnly ? &wholeNumbersOnlyMark : nullptr);
}

PresentLayout WindowLayout(SDL_Window* window, int& clientWidth, int& clientHeight) {
  clientWidth = BackBufferWidth;
  clientHeight = BackBufferHeight;
  if (window == nullptr) return LayoutFor(clientWidth, clientHeight, false);
  SDL_GetWindowSize(window, &clientWidth, &clientHeight);
  return LayoutFor(clientWidth, clientHeight,
                   SDL_GetWindowData(window, kWholeNumbersOnly) == &wholeNumbersOnlyMark);
}

PresentLayout WindowLayout(SDL_Window* window) {
  int width = 0, height = 0;
  return WindowLayout(window, width, height);
}

}  // namespace platform::sdl
