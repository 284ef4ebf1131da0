// SPDX-License-Identifier: MIT
// Kept apart from the tests: the X headers define names (None, Bool, Status) that clash with
// everything else.
#include "tests/gfx_sdl/x11_window_pixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gfxsdl {

namespace {

int xErrors = 0;
int CountError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

// The byte of a channel from a pixel under its mask.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

std::vector<uint32_t> XWindowPixels(SDL_Window* window, int& width, int& height) {
  std::vector<uint32_t> pixels;
  width = height = 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return pixels;
  Display* display = info.info.x11.display;
  const ::Window xwindow = info.info.x11.window;
  // On SDL's own connection, after everything it and the GL sent there (the picture is put
  // into the window on it), and without leaving the program on an X error.
  XSync(display, False);
  xErrors = 0;
  XErrorHandler previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes;
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, xwindow, &attributes) != 0) {
    image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  if (image == nullptr) return pixels;
  if (xErrors == 0) {
    width = image->width;
    height = image->height;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        pixels[static_cast<size_t>(y) * width + x] = Channel(pixel, image->red_mask) << 16 |
                                                     Channel(pixel, image->green_mask) << 8 |
                                                     Channel(pixel, image->blue_mask);
      }
    }
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace gfxsdl
