/*
 * Gives the game graphics objects with two halves: one from the memory service, whose results the
 * game sees, and one from a mirror service that repeats the calls so that a picture can be read
 * back. TeeGraphics creates both halves and hands out a wrapper, which forwards calls to each half
 * and returns the memory half's answer. A mirror half that cannot be created stays null, and the
 * game runs on without it. Devices and textures the game passes back are unwrapped first, since
 * neither service knows the wrappers.
 */
#include "tools/replay/tee_graphics.h"

namespace replay {

namespace gfx = platform::gfx;
using platform::Result;

namespace {

// Owns one reference to each half; mirror_ may be null, memory_ may not. Created with new and
// ended by Release.
class TeeTexture final : public gfx::Texture {
 public:
  TeeTexture(gfx::Texture* memory, gfx::Texture* mirror) : memory_(memory), mirror_(mirror) {}
  void Release() override {
    memory_->Release();
    if (mirror_ != nullptr) mirror_->Release();
    // The wrapper frees itself, so the pointer the game held is dead after this call. The other
    // wrappers here do the same, which is why they must be created with new.
    delete this;
  }
  gfx::Texture* memory() const { return memory_; }
  gfx::Texture* mirror() const { return mirror_; }

 private:
  gfx::Texture* memory_;
  gfx::Texture* mirror_;
};

// Results of the mirror's calls are dropped: an error there can spoil a screenshot but does not
// change what the game is told.
class TeeDevice final : public gfx::Device {
 public:
  TeeDevice(TeeGraphics& owner, gfx::Device* memory, gfx::Device* mirror)
      : owner_(owner), memory_(memory), mirror_(mirror) {
    // Lets the owner find the device whose back buffer a screenshot reads. It is null when the
    // mirror could not be created, and then there is no frame to read.
    owner_.SetLatestDevice(mirror_);
  }
  gfx::Device* memory() const { return memory_; }
  gfx::Device* mirror() const { return mirror_; }

  Result TestCooperativeLevel() override {
    if (mirror_ != nullptr) mirror_->TestCooperativeLevel();
    return memory_->TestCooperativeLevel();
  }
  Result Reset(const gfx::PresentParameters& parameters) override {
    if (mirror_ != nullptr) mirror_->Reset(parameters);
    return memory_->Reset(parameters);
  }
  Result Clear(uint32_t rectCount, const platform::Rect* rects, uint32_t flags, uint32_t color,
               float z, uint32_t stencil) override {
    if (mirror_ != nullptr) mirror_->Clear(rectCount, rects, flags, color, z, stencil);
    return memory_->Clear(rectCount, rects, flags, color, z, stencil);
  }
  Result BeginScene() override {
    if (mirror_ != nullptr) mirror_->BeginScene();
    return memory_->BeginScene();
  }
  Result EndScene() override {
    if (mirror_ != nullptr) mirror_->EndScene();
    return memory_->EndScene();
  }
  Result Present() override {
    if (mirror_ != nullptr) mirror_->Present();
    return memory_->Present();
  }
  Result SetRenderState(gfx::RenderState state, uint32_t value) override {
    if (mirror_ != nullptr) mirror_->SetRenderState(state, value);
    return memory_->SetRenderState(state, value);
  }
  // Queries go to the memory half alone: there is one value to fill in, and the game must see the
  // same one with or without a mirror.
  Result GetRenderState(gfx::RenderState state, uint32_t& value) override {
    return memory_->GetRenderState(state, value);
  }
  Result SetTextureStageState(uint32_t stage, gfx::TextureStageState state,
                              uint32_t value) override {
    if (mirror_ != nullptr) mirror_->SetTextureStageState(stage, state, value);
    return memory_->SetTextureStageState(stage, state, value);
  }
  Result GetTextureStageState(uint32_t stage, gfx::TextureStageState state,
                              uint32_t& value) override {
    return memory_->GetTextureStageState(stage, state, value);
  }
  Result SetTexture(uint32_t stage, gfx::Texture* texture) override {
    // The cast gives null for a null texture, so clearing a stage reaches both halves. A texture
    // that loaded only in memory clears the stage on the mirror, so that the previous texture is
    // not used there by mistake.
    TeeTexture* tee = dynamic_cast<TeeTexture*>(texture);
    if (mirror_ != nullptr) mirror_->SetTexture(stage, tee != nullptr ? tee->mirror() : nullptr);
    return memory_->SetTexture(stage, tee != nullptr ? tee->memory() : nullptr);
  }
  Result SetVertexShader(uint32_t vertexFormat) override {
    if (mirror_ != nullptr) mirror_->SetVertexShader(vertexFormat);
    return memory_->SetVertexShader(vertexFormat);
  }
  Result DrawPrimitiveUP(gfx::PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                         uint32_t stride) override {
    if (mirror_ != nullptr) mirror_->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
    return memory_->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
  }
  Result SetViewport(const gfx::Viewport& viewport) override {
    if (mirror_ != nullptr) mirror_->SetViewport(viewport);
    return memory_->SetViewport(viewport);
  }
  Result SetLight(uint32_t index, const gfx::Light& light) override {
    if (mirror_ != nullptr) mirror_->SetLight(index, light);
    return memory_->SetLight(index, light);
  }
  Result SetMaterial(const gfx::Material& material) override {
    if (mirror_ != nullptr) mirror_->SetMaterial(material);
    return memory_->SetMaterial(material);
  }
  Result LightEnable(uint32_t index, bool enable) override {
    if (mirror_ != nullptr) mirror_->LightEnable(index, enable);
    return memory_->LightEnable(index, enable);
  }
  void Release() override {
    // Done before the mirror is released, so that the owner does not keep a pointer to a released
    // device.
    owner_.SetLatestDevice(nullptr);
    memory_->Release();
    if (mirror_ != nullptr) mirror_->Release();
    delete this;
  }

 private:
  TeeGraphics& owner_;
  gfx::Device* memory_;
  gfx::Device* mirror_;
};

class TeeDirect3D final : public gfx::Direct3D {
 public:
  TeeDirect3D(TeeGraphics& owner, gfx::Direct3D* memory, gfx::Direct3D* mirror)
      : owner_(owner), memory_(memory), mirror_(mirror) {}

  // The mirror is not asked, so the display mode the game sees does not depend on the machine's
  // real screen.
  Result GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayModeInfo& mode) override {
    return memory_->GetAdapterDisplayMode(adapter, mode);
  }
  Result CreateDevice(uint32_t adapter, gfx::DeviceType type, platform::WindowHandle focusWindow,
                      uint32_t behaviorFlags, const gfx::PresentParameters& parameters,
                      gfx::Device** device) override {
    gfx::Device* memoryDevice = nullptr;
    const Result result = memory_->CreateDevice(adapter, type, focusWindow, behaviorFlags,
                                                parameters, &memoryDevice);
    // The memory half decides whether creation succeeded. Nothing has been made on the mirror at
    // this point, so there is nothing to undo.
    if (result < 0 || memoryDevice == nullptr) {
      *device = nullptr;
      return result;
    }
    gfx::Device* mirrorDevice = nullptr;
    // The mirror gets 0 for the focus window, because the game's handle belongs to the memory
    // platform and means nothing to the other service.
    if (mirror_ != nullptr &&
        mirror_->CreateDevice(adapter, type, 0, behaviorFlags, parameters, &mirrorDevice) < 0) {
      mirrorDevice = nullptr;
    }
    *device = new TeeDevice(owner_, memoryDevice, mirrorDevice);
    // The memory half's own success value, passed on unchanged even when the mirror failed.
    return result;
  }
  void Release() override {
    memory_->Release();
    if (mirror_ != nullptr) mirror_->Release();
    delete this;
  }

 private:
  TeeGraphics& owner_;
  gfx::Direct3D* memory_;
  gfx::Direct3D* mirror_;
};

// Begin and End reach both halves, so sprite batches open and close together on the two devices.
class TeeSprite final : public gfx::Sprite {
 public:
  TeeSprite(gfx::Sprite* memory, gfx::Sprite* mirror) : memory_(memory), mirror_(mirror) {}
  Result Begin() override {
    if (mirror_ != nullptr) mirror_->Begin();
    return memory_->Begin();
  }
  Result End() override {
    if (mirror_ != nullptr) mirror_->End();
    return memory_->End();
  }
  void Release() override {
    memory_->Release();
    if (mirror_ != nullptr) mirror_->Release();
    delete this;
  }

 private:
  gfx::Sprite* memory_;
  gfx::Sprite* mirror_;
};

class TeeFont final : public gfx::Font {
 public:
  TeeFont(gfx::Font* memory, gfx::Font* mirror) : memory_(memory), mirror_(mirror) {}
  int32_t DrawText(const char* text, int32_t count, const platform::Rect& rect, uint32_t format,
                   uint32_t color) override {
    if (mirror_ != nullptr) mirror_->DrawText(text, count, rect, format, color);
    // The returned number is the memory half's, so whatever the game works out from it stays the
    // same when a mirror draws the text too.
    return memory_->DrawText(text, count, rect, format, color);
  }
  void Release() override {
    memory_->Release();
    if (mirror_ != nullptr) mirror_->Release();
    delete this;
  }

 private:
  gfx::Font* memory_;
  gfx::Font* mirror_;
};

// The two sides of a device the game hands back (null parts when it is not ours).
struct DeviceSides {
  gfx::Device* memory = nullptr;
  gfx::Device* mirror = nullptr;
};
DeviceSides Sides(gfx::Device* device) {
  TeeDevice* tee = dynamic_cast<TeeDevice*>(device);
  // A device that is not a TeeDevice, null included, goes to the memory service as it is, with no
  // mirror half; the objects made from it are then not mirrored.
  if (tee == nullptr) return {device, nullptr};
  return {tee->memory(), tee->mirror()};
}

}  // namespace

gfx::Direct3D* TeeGraphics::Direct3DCreate(uint32_t sdkVersion) {
  gfx::Direct3D* memory = memory_.Direct3DCreate(sdkVersion);
  if (memory == nullptr) return nullptr;
  // A null from the mirror service is accepted here; CreateDevice then makes devices without a
  // mirror half.
  return new TeeDirect3D(*this, memory, mirror_.Direct3DCreate(sdkVersion));
}

Result TeeGraphics::CreateTextureFromFile(gfx::Device* device, const char* fileName,
                                          uint32_t colorKey, gfx::Texture** texture) {
  const DeviceSides sides = Sides(device);
  gfx::Texture* memory = nullptr;
  const Result result = memory_.CreateTextureFromFile(sides.memory, fileName, colorKey, &memory);
  if (result < 0 || memory == nullptr) {
    *texture = nullptr;
    return result;
  }
  gfx::Texture* mirror = nullptr;
  // The same file and colour key are loaded a second time for the mirror. If that fails the
  // texture still works for the game, and is only missing from the screenshots.
  if (sides.mirror != nullptr &&
      mirror_.CreateTextureFromFile(sides.mirror, fileName, colorKey, &mirror) < 0) {
    mirror = nullptr;
  }
  *texture = new TeeTexture(memory, mirror);
  return result;
}

Result TeeGraphics::CreateSprite(gfx::Device* device, gfx::Sprite** sprite) {
  const DeviceSides sides = Sides(device);
  gfx::Sprite* memory = nullptr;
  const Result result = memory_.CreateSprite(sides.memory, &memory);
  if (result < 0 || memory == nullptr) {
    *sprite = nullptr;
    return result;
  }
  gfx::Sprite* mirror = nullptr;
  // Tried only after the memory sprite exists, so a failure above leaves no mirror sprite behind.
  if (sides.mirror != nullptr && mirror_.CreateSprite(sides.mirror, &mirror) < 0) {
    mirror = nullptr;
  }
  *sprite = new TeeSprite(memory, mirror);
  return result;
}

platform::FontHandle TeeGraphics::CreateGdiFont(const gfx::FontDescription& description) {
  const platform::FontHandle memory = memory_.CreateGdiFont(description);
  // The game knows only the memory handle, so the mirror's handle is filed under it for CreateFont
  // and DeleteObject. It may be 0 when the mirror could not make the font; both of them test for
  // that.
  if (memory != 0) mirrorFonts_[memory] = mirror_.CreateGdiFont(description);
  return memory;
}

void TeeGraphics::DeleteObject(platform::FontHandle font) {
  memory_.DeleteObject(font);
  const auto mirror = mirrorFonts_.find(font);
  if (mirror == mirrorFonts_.end()) return;
  if (mirror->second != 0) mirror_.DeleteObject(mirror->second);
  // The entry has to go with the font: if the memory service gave out the same handle again, a
  // stale entry would lead to a deleted mirror font.
  mirrorFonts_.erase(mirror);
}

Result TeeGraphics::CreateFont(gfx::Device* device, platform::FontHandle font,
                               gfx::Font** out) {
  const DeviceSides sides = Sides(device);
  gfx::Font* memory = nullptr;
  const Result result = memory_.CreateFont(sides.memory, font, &memory);
  if (result < 0 || memory == nullptr) {
    *out = nullptr;
    return result;
  }
  gfx::Font* mirror = nullptr;
  const auto mirrorFont = mirrorFonts_.find(font);
  // Needs a mirror device and a mirror handle that is not 0; otherwise the font has no mirror
  // half, and its text is drawn in memory only.
  if (sides.mirror != nullptr && mirrorFont != mirrorFonts_.end() && mirrorFont->second != 0 &&
      mirror_.CreateFont(sides.mirror, mirrorFont->second, &mirror) < 0) {
    mirror = nullptr;
  }
  *out = new TeeFont(memory, mirror);
  return result;
}

}  // namespace replay
