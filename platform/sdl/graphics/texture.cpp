// SPDX-License-Identifier: MIT
// Textures: an image file loaded by the shared BMP loader (colour key applied), the
// texels kept on the CPU and uploaded as an SDL texture (again after every reset).
#include "platform/sdl/graphics/texture.h"

#include <utility>

#include "platform/bmp.h"
#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/graphics/texel_blocks.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

// Counts up and is not rewound when a texture is freed, so a new texture at a reused address still
// gets another number.
uint32_t nextTextureSerial = 1;

}  // namespace

SdlTexture::SdlTexture(SdlDevice* device, int width, int height, std::vector<uint32_t> pixels)
    : device_(device), width_(width), height_(height), pixels_(std::move(pixels)),
      serial_(nextTextureSerial++) {
  // One alpha from 1 to 254 settles it: 0x80FFFFFF has alpha 128 and ends the scan. An empty image
  // stays binary.
  for (uint32_t pixel : pixels_) {
    const uint32_t alpha = pixel >> 24;
    if (alpha != 0 && alpha != 255) {
      binaryAlpha_ = false;
      break;
    }
  }
  // The limit caps the copy at 4096 x 4096 texels, 64 MiB. Beyond it, or on other devices,
  // doubled_ and both bit maps stay empty.
  if (device_->software() && width_ <= 2048 && height_ <= 2048) {
    const int w2 = width_ * 2, h2 = height_ * 2;
    doubled_.resize(static_cast<size_t>(w2) * h2);
    for (int y = 0; y < h2; ++y) {
      // Halving repeats rows and columns: at width 3, rows 4 and 5 both read from texel 6.
      const uint32_t* source = &pixels_[static_cast<size_t>(y / 2) * width_];
      uint32_t* row = &doubled_[static_cast<size_t>(y) * w2];
      for (int x = 0; x < w2; ++x) row[x] = source[x / 2];
    }
    if (binaryAlpha_) {
      opaque_ = OpaqueBitsOf(pixels_.data(), width_, height_, opaqueWords_);
      doubledOpaque_ = OpaqueBitsOf(doubled_.data(), w2, h2, doubledOpaqueWords_);
    }
  }
  device_->AddResource(this);
}

SdlTexture::~SdlTexture() { DropSdlObjects(); }

void SdlTexture::Release() {
  // Null once the device has gone; there is then no list to leave.
  if (device_ != nullptr) device_->RemoveResource(this);
  delete this;
}

// Can be repeated, since the old texture goes first. On failure single_ is left null.
bool SdlTexture::Upload() {
  DropSdlObjects();
  if (device_ == nullptr || device_->renderer() == nullptr) return false;
  single_ = SDL_CreateTexture(device_->renderer(), SDL_PIXELFORMAT_ARGB8888,
                              SDL_TEXTUREACCESS_STATIC, width_, height_);
  // The pitch is in bytes, four for each texel.
  if (single_ == nullptr || SDL_UpdateTexture(single_, nullptr, pixels_.data(), width_ * 4) != 0) {
    DropSdlObjects();
    return false;
  }
  SDL_SetTextureBlendMode(single_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(single_, SDL_ScaleModeNearest);
  return true;
}

void SdlTexture::DropSdlObjects() {
  if (single_ != nullptr) SDL_DestroyTexture(single_);
  single_ = nullptr;
}

void SdlTexture::RecreateSdlObjects() { Upload(); }

void SdlTexture::OnDeviceGone() { device_ = nullptr; }

Result CreateTextureFromFile(Device* device, const char* fileName, uint32_t colorKey,
                             Texture** texture) {
  if (texture == nullptr) return InvalidCall;
  *texture = nullptr;
  // The cast also gives null for a null device or one of another implementation.
  SdlDevice* ours = dynamic_cast<SdlDevice*>(device);
  if (ours == nullptr || fileName == nullptr) return InvalidCall;

  Image image;
  if (!LoadBmpFile(fileName, colorKey, image)) return Fail;
  SdlTexture* created = new SdlTexture(ours, image.width, image.height, std::move(image.pixels));
  if (!created->Upload()) {
    // The constructor has already registered the texture, so Release must take it off the device's
    // list; the destructor is private anyway.
    created->Release();
    return NotAvailable;
  }
  *texture = created;
  return Ok;
}

}  // namespace platform::sdl
