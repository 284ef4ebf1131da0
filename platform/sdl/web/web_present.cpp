// SPDX-License-Identifier: MIT
// The software devices' frames in the browser. SDL would show one through the window's
// surface: a conversion of the whole back buffer into that surface's layout, a copy of it
// in JavaScript into an image, a pass over the image setting every alpha, and the image put
// on the canvas. Here the back buffer is turned into the canvas's own byte order (red, green,
// blue, opaque alpha) in one pass into a buffer of ours, and that buffer, seen in place in
// the WebAssembly memory, goes onto the (opaque) canvas with one putImageData.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl/target.h"
#include "platform/sdl/web/browser_turn.h"

namespace platform::sdl::target {

namespace {

// Puts width x height RGBA pixels at pixels onto the canvas of SDL's window; 0 where the
// canvas has no 2D context to draw with (a WebGL one taken already, say). The image over the
// memory is kept while the buffer stays where it is and the memory has not grown (which gives
// it a new buffer).
EM_JS(int, PutOnCanvas, (const uint32_t* pixels, int width, int height), {
  var canvas = Module['canvas'];
  var shown = Module['webPresent'] || (Module['webPresent'] = {});
  if (shown.canvas !== canvas) {
    shown.canvas = canvas;
    shown.context = canvas.getContext('2d', { alpha: false });
    shown.image = null;
  }
  if (!shown.context) return 0;
  var image = shown.image;
  if (!image || shown.pixels !== pixels || image.width !== width || image.height !== height ||
      image.data.buffer !== HEAPU8.buffer) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    image = shown.image = new ImageData(bytes, width, height);
    shown.pixels = pixels;
  }
  shown.context.putImageData(image, 0, 0);
  return 1;
});

// 0x??RRGGBB to the bytes R, G, B, 255 (a little-endian 0xFFBBGGRR); two pixels at once in
// 64 bits, which WebAssembly has without SIMD.
constexpr uint32_t CanvasPixel(uint32_t pixel) {
  return 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}
constexpr uint64_t CanvasPixels(uint64_t two) {
  return 0xFF000000FF000000ull | (two & 0x0000FF000000FF00ull) |
         ((two >> 16) & 0x000000FF000000FFull) | ((two & 0x000000FF000000FFull) << 16);
}

void ToCanvasPixels(const uint8_t* from, uint32_t* to, int width) {
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    uint64_t two;
    std::memcpy(&two, from + 4 * x, sizeof two);
    two = CanvasPixels(two);
    std::memcpy(to + x, &two, sizeof two);
  }
  for (; x < width; ++x) {
    uint32_t one;
    std::memcpy(&one, from + 4 * x, sizeof one);
    to[x] = CanvasPixel(one);
  }
}

}  // namespace

bool ShowsFrameItself(SDL_Window* window, SDL_Surface* frame) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const SDL_PixelFormat* format = frame->format;
  if (frame->w != width || frame->h != height || format->BytesPerPixel != 4 ||
      format->Rmask != 0x00FF0000u || format->Gmask != 0x0000FF00u ||
      format->Bmask != 0x000000FFu) {
    return false;
  }
  static std::vector<uint32_t> canvasPixels;  // grows with the first frame of a size only
  canvasPixels.resize(static_cast<size_t>(width) * height);
  const uint8_t* rows = static_cast<const uint8_t*>(frame->pixels);
  for (int y = 0; y < height; ++y) {
    ToCanvasPixels(rows + static_cast<size_t>(y) * frame->pitch,
                   canvasPixels.data() + static_cast<size_t>(y) * width, width);
  }
  if (!PutOnCanvas(canvasPixels.data(), width, height)) return false;
  // The browser shows the frame at its next turn: the game's wait for its next step, or now
  // where it has not waited for a while.
  GiveBrowserItsTurnIfDue();
  return true;
}

}  // namespace platform::sdl::target
