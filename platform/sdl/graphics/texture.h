// SPDX-License-Identifier: MIT
// A texture: the decoded image kept on the CPU (so a reset can upload it again, and the
// software devices draw from it) and its SDL texture. The software devices also keep a copy
// doubled in size, since a quad of scale 1 shows each texel as 2 x 2 pixels and a plain row
// copy is far cheaper than stepping through texels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/graphics/device_resource.h"
#include "platform/sdl/graphics/opaque_map.h"

namespace platform::sdl {

class SdlDevice;

class SdlTexture final : public gfx::Texture, public DeviceResource {
 public:
  SdlTexture(SdlDevice* device, int width, int height, std::vector<uint32_t> pixels);
  bool Upload();  // (re)creates the SDL texture from the CPU copy
  void Release() override;
  void DropSdlObjects() override;
  void RecreateSdlObjects() override;
  void OnDeviceGone() override;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  const std::vector<uint32_t>& doubled() const { return doubled_; }  // empty: none
  // Where the texels (and the doubled copy's) are not transparent, for textures of binary
  // alpha on the software devices; null otherwise.
  OpaqueMap opaque(int x, int y) const { return OpaqueAt(opaque_, opaqueWords_, x, y); }
  OpaqueMap doubledOpaque(int x, int y) const {
    return OpaqueAt(doubledOpaque_, doubledOpaqueWords_, x, y);
  }
  bool binaryAlpha() const { return binaryAlpha_; }  // every texel's alpha 0 or 255
  SDL_Texture* single() const { return single_; }
  uint32_t serial() const { return serial_; }  // tells textures apart in caches

 private:
  ~SdlTexture() override;

  SdlDevice* device_;
  int width_, height_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> doubled_;
  static OpaqueMap OpaqueAt(const std::vector<uint64_t>& bits, int words, int x, int y) {
    if (bits.empty()) return {};
    return {bits.data() + static_cast<size_t>(y) * words, words, x};
  }
  std::vector<uint64_t> opaque_, doubledOpaque_;
  int opaqueWords_ = 0, doubledOpaqueWords_ = 0;
  bool binaryAlpha_ = true;
  SDL_Texture* single_ = nullptr;
  uint32_t serial_;
};

}  // namespace platform::sdl
