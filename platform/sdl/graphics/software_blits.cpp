// Our own fills and copies into the software devices' surface, with the pixels of SDL's own
// fills, copies and scaled copies (pixel_rows.h, texel_blocks.h).
#include <algorithm>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/pixel_rows.h"
#include "platform/sdl/graphics/texel_blocks.h"

namespace platform::sdl {

using namespace platform::gfx;

bool SdlDevice::StretchQuad(const SDL_Rect& source, int x, int y, int w, int h, uint32_t color) {
  if (surface_ == nullptr || texture_ == nullptr || CurrentScaleMode() != SDL_ScaleModeNearest ||
      source.w <= 0 || source.h <= 0 || w <= 0 || h <= 0 ||
      static_cast<int64_t>(source.w) * source.h > 512 * 512) {
    return false;
  }
  const SDL_BlendMode mode = CurrentBlendMode();
  PrepareBlock(*texture_, source, color, mode, preparedTexels_);
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  const Canvas canvas = SurfaceCanvas(surface_);
  const uint32_t* texels = preparedTexels_.data();
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      StretchBlock<SDL_BLENDMODE_NONE>(canvas, texels, source.w, source.h, x, y, w, h, rowTexels_);
      break;
    case SDL_BLENDMODE_ADD:
      StretchBlock<SDL_BLENDMODE_ADD>(canvas, texels, source.w, source.h, x, y, w, h, rowTexels_);
      break;
    default:
      StretchBlock<SDL_BLENDMODE_BLEND>(canvas, texels, source.w, source.h, x, y, w, h, rowTexels_);
      break;
  }
  return true;
}

void SdlDevice::BlitBlock(const uint32_t* pixels, int pitch, int w, int h, int x, int y,
                          SDL_BlendMode mode, bool binaryAlpha) {
  const int firstX = std::max(x, 0), lastX = std::min(x + w, surface_->w);
  const int firstY = std::max(y, 0), lastY = std::min(y + h, surface_->h);
  if (firstX >= lastX || firstY >= lastY) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  const Canvas canvas = SurfaceCanvas(surface_);
  const int n = lastX - firstX;
  for (int row = firstY; row < lastY; ++row) {
    const uint32_t* from = pixels + static_cast<size_t>(row - y) * pitch + (firstX - x);
    uint32_t* to = canvas.pixels + static_cast<size_t>(row) * canvas.pitch + firstX;
    if (mode == SDL_BLENDMODE_NONE) {
      std::copy(from, from + n, to);
    } else if (mode == SDL_BLENDMODE_ADD) {
      AddRow(to, from, n);
    } else if (binaryAlpha) {
      CopyOpaqueRow(to, from, n);
    } else {
      BlendRow(to, from, n);
    }
  }
}

void SdlDevice::FillBlock(int x, int y, int w, int h, uint32_t color, SDL_BlendMode mode) {
  const int firstX = std::max(x, 0), lastX = static_cast<int>(std::min<int64_t>(int64_t{x} + w, surface_->w));
  const int firstY = std::max(y, 0), lastY = static_cast<int>(std::min<int64_t>(int64_t{y} + h, surface_->h));
  if (firstX >= lastX || firstY >= lastY) return;
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF, a = color >> 24;
  // Replacing the pixels, the value SDL's fill would write (no alpha on a surface without);
  // blending, the colour prepared as a texel.
  const uint32_t source = mode == SDL_BLENDMODE_NONE ? SDL_MapRGBA(surface_->format, r, g, b, a)
                                                     : Prepare(0xFFFFFFFFu, r, g, b, a, mode);
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  const Canvas canvas = SurfaceCanvas(surface_);
  const int n = lastX - firstX;
  for (int row = firstY; row < lastY; ++row) {
    uint32_t* to = canvas.pixels + static_cast<size_t>(row) * canvas.pitch + firstX;
    if (mode == SDL_BLENDMODE_NONE) {
      FillRow(to, n, source);
    } else if (mode == SDL_BLENDMODE_ADD) {
      AddFillRow(to, n, source);
    } else {
      BlendFillRow(to, n, source);
    }
  }
}

}  // namespace platform::sdl
