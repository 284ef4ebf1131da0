// SPDX-License-Identifier: MIT
// Our own fills and copies on the software devices, with the pixels of SDL's own fills,
// copies and scaled copies (draws.cpp, pixel_rows.h, texel_blocks.h): each made into a draw,
// recorded for the frame's end or drawn at once.
#include <algorithm>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/pixel_rows.h"
#include "platform/sdl/graphics/texel_blocks.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

FramePath framePath = FramePath::Banded;

}  // namespace

void SetFramePathForTesting(FramePath path) { framePath = path; }
FramePath CurrentFramePath() { return framePath; }

void SdlDevice::Submit(const Draw& draw) {
  if (framePath == FramePath::Banded) {
    frame_.Add(draw);
    return;
  }
  FlushDraws();                // recorded before the path was switched
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  RunDraw(draw, DrawTarget{SurfaceBand(surface_), surface_}, rowTexels_);
  frame_.arena().Reset();
  WroteBackBuffer();
}

void SdlDevice::FlushDraws() {
  frameStart_ = drawCounter_ + 1;
  if (frame_.empty() || surface_ == nullptr) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  // A look made or dropped since: the last frame's draws may point to other pixels now.
  if (looks_.changes() != looksSeen_) frame_.ForgetLastFrame();
  looksSeen_ = looks_.changes();
  frame_.Rasterise(static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, changes_);
}

void SdlDevice::WroteBackBuffer() {
  changes_.MarkAll();
  frame_.ForgetLastFrame();
}

void SdlDevice::ReleasingImage() {
  FlushDraws();
  frame_.ForgetLastFrame();
}

void SdlDevice::BeforeSdlDraw() {
  if (!software_) return;
  FlushDraws();
  WroteBackBuffer();  // SDL's drawing is not compared with the last frame
}

bool SdlDevice::StretchQuad(const SDL_Rect& source, int x, int y, int w, int h, uint32_t color) {
  if (surface_ == nullptr || texture_ == nullptr || CurrentScaleMode() != SDL_ScaleModeNearest ||
      source.w <= 0 || source.h <= 0 || w <= 0 || h <= 0 ||
      static_cast<int64_t>(source.w) * source.h > 512 * 512) {
    return false;
  }
  const SDL_BlendMode mode = CurrentBlendMode();
  uint32_t* texels = frame_.arena().Allocate(static_cast<size_t>(source.w) * source.h);
  PrepareBlock(*texture_, source, color, mode, texels);
  Submit(StretchDraw{texels, source.w, source.h, x, y, w, h, mode});
  return true;
}

void SdlDevice::BlitBlock(const uint32_t* pixels, int pitch, int w, int h, int x, int y,
                          SDL_BlendMode mode, bool binaryAlpha, const OpaqueMap& opaque) {
  Submit(BlitDraw{pixels, pitch, x, y, w, h, mode, binaryAlpha, opaque});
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
  Submit(FillDraw{firstX, firstY, lastX - firstX, lastY - firstY, source, mode});
}

}  // namespace platform::sdl
