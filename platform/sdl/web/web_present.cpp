// The software devices' frames in the browser. SDL would show one through the window's
// surface: a conversion of the whole back buffer into that surface's layout, a copy of it
// in JavaScript into an image, a pass over the image setting every alpha, and the image put
// on the canvas. Here the back buffer is turned into the canvas's own byte order (red, green,
// blue, opaque alpha) in one pass into a buffer of ours, and that buffer, seen in place in
// the WebAssembly memory, goes onto the canvas with one putImageData.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/target.h"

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
    shown.context = canvas.getContext('2d');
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

// 0x??RRGGBB to the bytes R, G, B, 255 (a little-endian 0xFFBBGGRR).
constexpr uint32_t CanvasPixel(uint32_t pixel) {
  return 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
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
  uint32_t* to = canvasPixels.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(frame->pixels) +
                         static_cast<size_t>(y) * frame->pitch;
    const uint32_t* from = reinterpret_cast<const uint32_t*>(row);
    for (int x = 0; x < width; ++x) *to++ = CanvasPixel(from[x]);
  }
  if (!PutOnCanvas(canvasPixels.data(), width, height)) return false;
  // As SDL does after each frame it shows: the browser gets its turn to show it.
  if (SDL_GetHintBoolean(SDL_HINT_EMSCRIPTEN_ASYNCIFY, SDL_TRUE)) emscripten_sleep(0);
  return true;
}

}  // namespace platform::sdl::target
