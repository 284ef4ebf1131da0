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
  bool binaryAlpha() const { return binaryAlpha_; }  // every texel's alpha 0 or 255
  SDL_Texture* single() const { return single_; }
  uint32_t serial() const { return serial_; }  // tells textures apart in caches

 private:
  ~SdlTexture() override;

  SdlDevice* device_;
  int width_, height_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> doubled_;
  bool binaryAlpha_ = true;
  SDL_Texture* single_ = nullptr;
  uint32_t serial_;
};

}  // namespace platform::sdl
