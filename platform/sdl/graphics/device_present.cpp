// SPDX-License-Identifier: MIT
// The present of a device into its window: the software devices copy (or scale) the rows of
// their back buffer that changed into the window's surface and send those (or where it has
// none, the whole picture into a texture: device_present_texture.cpp), the accelerated one
// draws its target texture with the renderer; either as the window's layout places the picture.
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/target.h"
#include "platform/sdl/window/window_layout.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

bool windowSurfaceMissing = false;

}  // namespace

SDL_Surface* WindowSurface(SDL_Window* window) {
  return windowSurfaceMissing ? nullptr : SDL_GetWindowSurface(window);
}

void SetWindowSurfaceMissingForTesting(bool missing) { windowSurfaceMissing = missing; }

Result SdlDevice::Present() {
  if (renderer_ == nullptr) return DeviceLost;
  if (lost_ != LostState::Usable) return DeviceLost;
  if (software_) {
    FlushDraws();
    SDL_RenderFlush(renderer_);
    if (window_ == nullptr) return Ok;
    if (target::ShowsFrameItself(window_, surface_)) return Ok;  // a browser's canvas
    return shownRenderer_ != nullptr ? PresentToTexture() : PresentToSurface();
  }
  return PresentWithRenderer();
}

Result SdlDevice::PresentToSurface() {
  // Fetched every time: SDL makes the window's surface anew when the window's size changed.
  SDL_Surface* shown = WindowSurface(window_);
  if (shown == nullptr) return DeviceLost;
  int width = 0, height = 0;
  const PresentLayout layout = WindowLayout(window_, width_, height_, width, height);
  // SDL makes the surface at the window's size and makes it anew whenever that changes; were
  // the two ever to disagree, the picture would not be written past the surface's pixels.
  if (shown->w != width || shown->h != height) return DeviceLost;
  // The window's surface keeps the last picture presented, so only the rows that changed
  // since go to the window. All of it (black around the picture once) for a surface or a
  // layout not shown in before, and after a reset or an exposure. A surface is known by the
  // mark the device leaves in its userdata: SDL makes each window surface anew (after a
  // resize, say) with userdata empty, maybe where the last one was, so its address would not
  // tell.
  const bool whole = wholePresentDue_ || shown->userdata != this || !(layout == presentedLayout_);
  if (whole) {
    if (!layout.Covers(width, height)) SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    shown->userdata = this;
    presentedLayout_ = layout;
    wholePresentDue_ = false;
    changes_.MarkAll();
  }
  if (!changes_.Any()) return Ok;  // the window shows this very picture already
  presentRects_.clear();
  if (!WriteChangedRows(shown, layout, presentRects_)) return DeviceLost;
  changes_.Clear();
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!presentRects_.empty()) {
    // One rectangle from the first row written to the last: the window system takes it in
    // one request, so that nobody reading the window (a screenshot) sees half a frame. The
    // rows between hold the last picture, which the window shows already.
    SDL_Rect hull = presentRects_.front();
    for (const SDL_Rect& rect : presentRects_) SDL_UnionRect(&hull, &rect, &hull);
    SDL_UpdateWindowSurfaceRects(window_, &hull, 1);
  }
  return Ok;
}

bool SdlDevice::WriteChangedRows(SDL_Surface* shown, const PresentLayout& layout,
                                 std::vector<SDL_Rect>& rects) {
  // Rows a few apart are written as one run: fewer copies.
  constexpr int kGap = 8;
  if (layout.Covers(shown->w, shown->h) && layout.wholeScale == 1 && layout.Whole()) {  // its own pixels
    changes_.ForEachRun([&](int first, int end) {
      SDL_Rect from{0, first, width_, end - first};
      SDL_Rect to{layout.x, layout.y + first, width_, end - first};
      rects.push_back(to);
      SDL_BlitSurface(surface_, &from, shown, &to);
    }, kGap);
    return true;
  }
  const SDL_PixelFormat* format = shown->format;
  const bool sameLayout = format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u &&
                          format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
  const uint32_t* from = static_cast<const uint32_t*>(surface_->pixels);
  const int fromPitch = surface_->pitch / 4;
  if (sameLayout) {
    if (SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) != 0) return false;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shown->pixels) +
                                               static_cast<size_t>(layout.y) * shown->pitch) +
                   layout.x;
    scaler_.Scale(from, fromPitch, to, shown->pitch / 4, layout, changes_, scaledRows_);
    if (SDL_MUSTLOCK(shown)) SDL_UnlockSurface(shown);
    scaledRows_.ForEachRun([&](int first, int end) {
      rects.push_back(SDL_Rect{layout.x, layout.y + first, layout.width, end - first});
    }, kGap);
    return true;
  }
  // Scaled in our own layout, then converted by SDL's copy.
  if (converted_ == nullptr || converted_->w != layout.width || converted_->h != layout.height) {
    if (converted_ != nullptr) SDL_FreeSurface(converted_);
    converted_ = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                                SDL_PIXELFORMAT_RGB888);
    if (converted_ == nullptr) return false;
    SDL_SetSurfaceBlendMode(converted_, SDL_BLENDMODE_NONE);
    changes_.MarkAll();  // nothing of the picture is in it yet
  }
  scaler_.Scale(from, fromPitch, static_cast<uint32_t*>(converted_->pixels), converted_->pitch / 4,
                layout, changes_, scaledRows_);
  scaledRows_.ForEachRun([&](int first, int end) {
    SDL_Rect part{0, first, layout.width, end - first};
    SDL_Rect place{layout.x, layout.y + first, layout.width, end - first};
    rects.push_back(place);
    SDL_BlitSurface(converted_, &part, shown, &place);
  }, kGap);
  return true;
}

Result SdlDevice::PresentWithRenderer() {
  SDL_SetRenderTarget(renderer_, nullptr);
  int width = 0, height = 0;
  const PresentLayout layout = WindowLayout(window_, width_, height_, width, height);
  if (!layout.Covers(width, height)) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect place{layout.x, layout.y, layout.width, layout.height};
  SDL_Texture* shown = target_;
  if (layout.wholeScale > 1 && !layout.Whole() && !(layout == enlargedRefused_)) {
    // The whole-number enlargement first, with nearest sampling, into a texture of its own.
    if (enlarged_ == nullptr || enlargedScale_ != layout.wholeScale) {
      if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
      enlargedScale_ = layout.wholeScale;
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width_ * enlargedScale_, height_ * enlargedScale_);
      if (enlarged_ != nullptr) SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
      // Too large for this renderer, say: smooth scaling alone, without asking again every
      // frame, until the size changes or the device is reset.
      if (enlarged_ == nullptr) enlargedRefused_ = layout;
    }
    if (enlarged_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = enlarged_;
    }
  }
  // The last step smooth, unless the picture is the whole-number enlargement itself.
  SDL_SetTextureScaleMode(shown, layout.Whole() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, shown, nullptr, &place);
  SDL_RenderPresent(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  return Ok;
}

}  // namespace platform::sdl
