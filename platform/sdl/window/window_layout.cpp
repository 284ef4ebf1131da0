/*
 * Keeps the display option and the picture's size in the SDL window's own data, and reads them
 * back to lay the picture out in the client area. No layout is cached, so each call follows the
 * window's size and data at that moment.
 */
#include "platform/sdl/window/window_layout.h"

#include <cstdint>

namespace platform::sdl {

namespace {

// What a window carries, in its window data.
constexpr char kWholeNumbersOnly[] = "picture.wholeNumbersOnly";
constexpr char kPictureWidth[] = "picture.width";
constexpr char kPictureHeight[] = "picture.height";
// Only its address counts, as a non-null pointer to compare with; the char itself is never read.
char wholeNumbersOnlyMark;  // the window data's value when set; none otherwise

// A size kept in a window data's pointer; 0 (null) for none.
void SetNumber(SDL_Window* window, const char* name, int value) {
  // Zero and negative sizes become null, which Number reads back as 0, so WindowLayout falls back
  // to the client area.
  const uintptr_t number = value > 0 ? static_cast<uintptr_t>(value) : 0;
  SDL_SetWindowData(window, name, reinterpret_cast<void*>(number));
}
int Number(SDL_Window* window, const char* name) {
  return static_cast<int>(reinterpret_cast<uintptr_t>(SDL_GetWindowData(window, name)));
}

}  // namespace

void SetWholeNumbersOnly(SDL_Window* window, bool wholeNumbersOnly) {
  if (window != nullptr)
    SDL_SetWindowData(window, kWholeNumbersOnly, wholeNumbersOnly ? &wholeNumbersOnlyMark : nullptr);
}

void SetPictureSize(SDL_Window* window, int width, int height) {
  if (window == nullptr) return;
  SetNumber(window, kPictureWidth, width);
  SetNumber(window, kPictureHeight, height);
}

PresentLayout WindowLayout(SDL_Window* window, int pictureWidth, int pictureHeight,
                           int& clientWidth, int& clientHeight) {
  clientWidth = pictureWidth;
  clientHeight = pictureHeight;
  // A null window carries no option, so whole-number enlargement counts as off.
  if (window == nullptr)
    return LayoutFor(clientWidth, clientHeight, pictureWidth, pictureHeight, false);
  SDL_GetWindowSize(window, &clientWidth, &clientHeight);
  return LayoutFor(clientWidth, clientHeight, pictureWidth, pictureHeight,
                   SDL_GetWindowData(window, kWholeNumbersOnly) == &wholeNumbersOnlyMark);
}

PresentLayout WindowLayout(SDL_Window* window) {
  int pictureWidth = 0, pictureHeight = 0;
  if (window != nullptr) {
    pictureWidth = Number(window, kPictureWidth);
    pictureHeight = Number(window, kPictureHeight);
    // One missing dimension replaces both: an 800x600 window with only a width set is laid out as
    // an 800x600 picture, not a mix of the two sizes.
    if (pictureWidth <= 0 || pictureHeight <= 0)
      SDL_GetWindowSize(window, &pictureWidth, &pictureHeight);
  }
  int clientWidth = 0, clientHeight = 0;
  return WindowLayout(window, pictureWidth, pictureHeight, clientWidth, clientHeight);
}

}  // namespace platform::sdl
