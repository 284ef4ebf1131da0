// SPDX-License-Identifier: MIT
// The frame sprite: Begin captures the device's states and sets the sprite's, End restores
// them.
#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/sdl_graphics.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

// Registered with its device from construction to Release, so the device can tell it of resets and
// of its own end. Begin and End must alternate: a second Begin would capture the sprite's own
// states over the caller's, so it is refused.
class SdlSprite final : public Sprite, public DeviceResource {
 public:
  explicit SdlSprite(SdlDevice* device) : device_(device) { device_->AddResource(this); }

  Result Begin() override {
    if (device_ == nullptr || began_) return InvalidCall;
    // Taken before the first state is set, or End would restore the sprite's values.
    captured_ = device_->states();
    device_->SetRenderState(RenderState::ZEnable, 0);
    device_->SetRenderState(RenderState::CullMode, CullNone);
    // Colour and alpha are both texture times diffuse, so opaque white leaves texels as they are.
    // Stage 1 is disabled to keep a second stage from altering the result.
    device_->SetTextureStageState(0, TextureStageState::ColorOp, OpModulate);
    device_->SetTextureStageState(0, TextureStageState::ColorArg1, ArgTexture);
    device_->SetTextureStageState(0, TextureStageState::ColorArg2, ArgDiffuse);
    device_->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    device_->SetTextureStageState(0, TextureStageState::AlphaArg1, ArgTexture);
    device_->SetTextureStageState(0, TextureStageState::AlphaArg2, ArgDiffuse);
    device_->SetTextureStageState(1, TextureStageState::ColorOp, OpDisable);
    device_->SetTextureStageState(1, TextureStageState::AlphaOp, OpDisable);
    device_->SetTextureStageState(0, TextureStageState::AddressU, AddressClamp);
    device_->SetTextureStageState(0, TextureStageState::AddressV, AddressClamp);
    began_ = true;
    return Ok;
  }

  Result End() override {
    if (device_ == nullptr || !began_) return InvalidCall;
    device_->RestoreStates(captured_);
    began_ = false;
    return Ok;
  }

  void Release() override {
    if (device_ != nullptr) device_->RemoveResource(this);
    delete this;
  }

  void DropSdlObjects() override {}
  // An open Begin is forgotten here: End then returns InvalidCall without restoring the captured
  // states, and Begin may be called anew.
  void RecreateSdlObjects() override { began_ = false; }
  // From here on Begin and End fail, and Release skips RemoveResource but still deletes the
  // sprite.
  void OnDeviceGone() override { device_ = nullptr; }

 private:
  ~SdlSprite() override = default;
  SdlDevice* device_;
  bool began_ = false;
  SdlDevice::States captured_{};
};

}  // namespace

Result CreateSprite(Device* device, Sprite** sprite) {
  if (sprite == nullptr) return InvalidCall;
  *sprite = nullptr;
  SdlDevice* ours = AsSdlDevice(device);
  if (ours == nullptr) return InvalidCall;
  *sprite = new SdlSprite(ours);
  return Ok;
}

}  // namespace platform::sdl
