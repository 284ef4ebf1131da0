// SPDX-License-Identifier: MIT
// The graphics service in memory: its factories, the Direct3D object and the draw records.
#include "platform/memory/graphics/memory_graphics.h"

#include <cstring>
#include <utility>

#include "platform/bmp.h"

namespace platform::memory {

namespace {

const char* DeviceTypeName(gfx::DeviceType type) {
  switch (type) {
    case gfx::DeviceType::Hardware:
      return "Hardware";
    case gfx::DeviceType::Reference:
      return "Reference";
  }
  // Reached only by a value outside the two named ones, which a cast can produce.
  return "Unknown";
}

}  // namespace

// ---- Accessors ---------------------------------------------------------------------------

MemoryDevice* MemoryGraphics::Device() const {
  // Devices are only ever appended, so the last is the latest, even if it has been released.
  return devices_.empty() ? nullptr : devices_.back().get();
}

MemoryTexture* MemoryGraphics::Texture(int id) const {
  // An id is the texture's place in textures_. The sign is tested first, because a negative id
  // cast to size_t would become huge.
  return id >= 0 && static_cast<size_t>(id) < textures_.size() ? textures_[id].get() : nullptr;
}

void MemoryGraphics::LoseDevice(int pollsUntilResettable) {
  if (MemoryDevice* device = Device()) device->Lose(pollsUntilResettable);
}

// Records are reused from frame to frame. After a frame of three draws, BeginFrame sets drawCount_
// to 0 but leaves three records; the next frame's first three calls refill them and a fourth
// appends. The caller must therefore overwrite what it needs. The reference holds only until a
// later call, since growing the vector may move the records.
DrawRecord& MemoryGraphics::NextDraw() {
  if (drawCount_ == draws_.size()) draws_.emplace_back();
  return draws_[drawCount_++];
}

// ---- Factories ---------------------------------------------------------------------------

gfx::Direct3D* MemoryGraphics::Direct3DCreate(uint32_t sdkVersion) {
  Result failure = Ok;
  if (log_.Enter(failure, "Direct3DCreate %u", sdkVersion)) return nullptr;
  if (sdkVersion != gfx::SdkVersion) return nullptr;
  // The id is the size before the push, so the first object gets 0. The other factories that push
  // to a vector number theirs the same way.
  d3ds_.push_back(std::make_unique<MemoryDirect3D>(&log_, static_cast<int>(d3ds_.size()), this));
  return d3ds_.back().get();
}

Result MemoryGraphics::CreateTextureFromFile(gfx::Device* device, const char* fileName,
                                             uint32_t colorKey, gfx::Texture** texture) {
  Result failure = Ok;
  // Cleared before anything can fail, so a caller never keeps an old pointer after an error.
  if (texture) *texture = nullptr;
  if (log_.Enter(failure, "CreateTextureFromFile \"%s\" 0x%x", fileName ? fileName : "", colorKey))
    return failure;
  // The device is only tested for null: the texture is not tied to it.
  if (device == nullptr || fileName == nullptr || texture == nullptr) return gfx::InvalidCall;
  Image image;
  // A failed load adds no texture and so uses up no id.
  if (!LoadBmpFile(fileName, colorKey, image)) return InvalidData;
  textures_.push_back(std::make_unique<MemoryTexture>(&log_, static_cast<int>(textures_.size()),
                                                      fileName, image.width, image.height,
                                                      std::move(image.pixels)));
  *texture = textures_.back().get();
  return Ok;
}

Result MemoryGraphics::CreateSprite(gfx::Device* device, gfx::Sprite** sprite) {
  Result failure = Ok;
  if (sprite) *sprite = nullptr;
  if (log_.Enter(failure, "CreateSprite")) return failure;
  // The sprite needs a MemoryDevice; a null device or another kind of device gives null here and
  // is refused below.
  auto* memoryDevice = dynamic_cast<MemoryDevice*>(device);
  if (memoryDevice == nullptr || sprite == nullptr) return gfx::InvalidCall;
  // A released device is logged as an error, but the sprite is still made.
  if (memoryDevice->released()) log_.Error("CreateSprite on a released device");
  sprites_.push_back(
      std::make_unique<MemorySprite>(&log_, static_cast<int>(sprites_.size()), memoryDevice));
  *sprite = sprites_.back().get();
  return Ok;
}

FontHandle MemoryGraphics::CreateGdiFont(const gfx::FontDescription& description) {
  Result failure = Ok;
  // One byte longer than the name and zeroed, so the copy ends in a NUL even when faceName fills
  // its whole array.
  char face[sizeof description.faceName + 1] = {};
  std::memcpy(face, description.faceName, sizeof description.faceName);
  if (log_.Enter(failure, "CreateGdiFont %d \"%s\"", description.height, face)) return 0;
  // Handles start at 1, leaving 0 to mean failure, and are not reused after DeleteObject.
  const FontHandle handle = nextFont_++;
  gdiFonts_[handle] = description;
  return handle;
}

void MemoryGraphics::DeleteObject(FontHandle font) {
  Result failure = Ok;
  if (log_.Enter(failure, "DeleteObject %llu", static_cast<unsigned long long>(font))) return;
  // Deleting the same handle twice ends here too, as the first call removed it.
  if (gdiFonts_.erase(font) == 0) log_.Error("DeleteObject of an unknown font handle");
}

Result MemoryGraphics::CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) {
  Result failure = Ok;
  if (out) *out = nullptr;
  if (log_.Enter(failure, "CreateFont %llu", static_cast<unsigned long long>(font))) return failure;
  auto* memoryDevice = dynamic_cast<MemoryDevice*>(device);
  auto description = gdiFonts_.find(font);
  if (memoryDevice == nullptr || out == nullptr || description == gdiFonts_.end())
    return gfx::InvalidCall;
  if (memoryDevice->released()) log_.Error("CreateFont on a released device");
  // The font keeps its own copy of the description, so the GDI font may be deleted once this
  // returns. The handle is passed along only as a note of its origin.
  fonts_.push_back(std::make_unique<MemoryFont>(&log_, static_cast<int>(fonts_.size()), this,
                                                memoryDevice, font, description->second));
  *out = fonts_.back().get();
  return Ok;
}

// ---- Direct3D ----------------------------------------------------------------------------

Result MemoryDirect3D::GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayModeInfo& mode) {
  Result failure = Ok;
  if (Enter(failure, "GetAdapterDisplayMode %u", adapter)) return failure;
  // There is one adapter, number 0; for any other, mode is left untouched.
  if (adapter != 0) return gfx::InvalidCall;
  mode = graphics_->displayMode_;
  return Ok;
}

Result MemoryDirect3D::CreateDevice(uint32_t adapter, gfx::DeviceType type,
                                    WindowHandle focusWindow, uint32_t behaviorFlags,
                                    const gfx::PresentParameters& parameters,
                                    gfx::Device** device) {
  Result failure = Ok;
  if (device) *device = nullptr;
  if (Enter(failure, "CreateDevice %s 0x%x", DeviceTypeName(type), behaviorFlags))
    return failure;
  if (adapter != 0 || device == nullptr) return gfx::InvalidCall;
  // The device goes into the list of MemoryGraphics, not of this object, so it outlives this
  // object's Release and becomes what Device() returns.
  auto& devices = graphics_->devices_;
  devices.push_back(std::make_unique<MemoryDevice>(log_, static_cast<int>(devices.size()),
                                                   graphics_, type, focusWindow, behaviorFlags,
                                                   parameters));
  *device = devices.back().get();
  return Ok;
}

void MemoryDirect3D::Release() { LogRelease(); }

}  // namespace platform::memory
