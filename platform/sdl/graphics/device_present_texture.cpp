// SPDX-License-Identifier: MIT
// The software devices' present where the window has no surface to show their frames in (a
// video driver without a framebuffer of its own, as Wayland's): the scaled picture goes into
// a streaming texture of a renderer of the window, which draws it on black, where the
// window's layout places it. The picture is the one a window surface would show, pixel for
// pixel: the same scaler makes it.
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/window/window_layout.h"

namespace platform::sdl {

using namespace platform::gfx;

bool SdlDevice::OpenShownTexture() {
  // Whatever renderer the window can have but SDL's software one, which would need the very
  // surface there is not.
  shownRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  return shownRenderer_ != nullptr;
}

void SdlDevice::DropShownTexture() {
  if (shownTexture_ != nullptr) SDL_DestroyTexture(shownTexture_);
  shownTexture_ = nullptr;
  if (shownRenderer_ != nullptr) SDL_DestroyRenderer(shownRenderer_);
  shownRenderer_ = nullptr;
}

Result SdlDevice::PresentToTexture() {
  int width = 0, height = 0;
  const PresentLayout layout = WindowLayout(window_, width_, height_, width, height);
  if (layout.width <= 0 || layout.height <= 0) return Ok;  // a window of no size shows nothing
  int textureWidth = 0, textureHeight = 0;
  if (shownTexture_ != nullptr)
    SDL_QueryTexture(shownTexture_, nullptr, nullptr, &textureWidth, &textureHeight);
  if (shownTexture_ == nullptr || textureWidth != layout.width ||
      textureHeight != layout.height) {
    if (shownTexture_ != nullptr) SDL_DestroyTexture(shownTexture_);
    shownTexture_ = SDL_CreateTexture(shownRenderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, layout.width, layout.height);
    if (shownTexture_ == nullptr) return DeviceLost;
    SDL_SetTextureBlendMode(shownTexture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(shownTexture_, SDL_ScaleModeNearest);  // drawn at its own size
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(shownTexture_, nullptr, &pixels, &pitch) != 0) return DeviceLost;
  scaler_.Scale(static_cast<const uint32_t*>(surface_->pixels), surface_->pitch / 4,
                static_cast<uint32_t*>(pixels), pitch / 4, layout);
  SDL_UnlockTexture(shownTexture_);
  changes_.Clear();  // the whole picture is shown each time
  SDL_SetRenderDrawColor(shownRenderer_, 0, 0, 0, 255);
  SDL_RenderClear(shownRenderer_);
  const SDL_Rect place{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(shownRenderer_, shownTexture_, nullptr, &place);
  SDL_RenderPresent(shownRenderer_);
  return Ok;
}

}  // namespace platform::sdl
