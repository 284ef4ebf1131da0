// The memory platform's Direct3D object, device, textures, sprite and fonts, and the draw
// records.
#include <cstring>

#include "platform/bmp.h"
#include "platform/memory/memory_platform.h"

namespace platform::memory {

namespace {

using gfx::RenderState;
using gfx::TextureStageState;

// Gives the log line of CreateDevice a readable word; a value outside the enum still gets one.
const char* DeviceTypeName(gfx::DeviceType type) {
  switch (type) {
    case gfx::DeviceType::Hardware:
      return "Hardware";
    case gfx::DeviceType::Reference:
      return "Reference";
  }
  return "Unknown";
}

// Turns a state into its array index, which is also the number written to the log. Nothing is
// checked here, so callers compare it with StateCount or StageStateCount before they index.
constexpr uint32_t Index(RenderState state) { return static_cast<uint32_t>(state); }
constexpr uint32_t Index(TextureStageState state) { return static_cast<uint32_t>(state); }

}  // namespace

// ---- Platform accessors ------------------------------------------------------------------

MemoryDevice* MemoryPlatform::Device() const {
  // The newest device is the current one; older ones stay in devices_ and keep their ids.
  return devices_.empty() ? nullptr : devices_.back().get();
}

MemoryTexture* MemoryPlatform::Texture(int id) const {
  // Ids are positions in textures_, so this works only while textures are appended and none is
  // erased.
  return id >= 0 && static_cast<size_t>(id) < textures_.size() ? textures_[id].get() : nullptr;
}

void MemoryPlatform::LoseDevice(int pollsUntilResettable) {
  if (MemoryDevice* device = Device()) device->Lose(pollsUntilResettable);
}

DrawRecord& MemoryPlatform::NextDraw() {
  // drawCount_ is the number of records in use and may be below draws_.size(). With 2 in use of 5,
  // draws_[2] is handed out again and nothing is built; with 5 of 5 a new one is appended. A
  // reused record still holds its old contents, so the caller must set each field that will be
  // read.
  if (drawCount_ == draws_.size()) draws_.emplace_back();
  return draws_[drawCount_++];
}

// ---- Factories ---------------------------------------------------------------------------

gfx::Direct3D* MemoryPlatform::Direct3DCreate(uint32_t sdkVersion) {
  Result failure = Ok;
  // A null result stands both for a failure reported by Enter and for a wrong SDK version.
  if (Enter(failure, "Direct3DCreate %u", sdkVersion)) return nullptr;
  if (sdkVersion != gfx::SdkVersion) return nullptr;
  d3ds_.push_back(std::make_unique<MemoryDirect3D>(this, static_cast<int>(d3ds_.size())));
  return d3ds_.back().get();
}

Result MemoryPlatform::CreateTextureFromFile(gfx::Device* device, const char* fileName,
                                             uint32_t colorKey, gfx::Texture** texture) {
  Result failure = Ok;
  if (texture) *texture = nullptr;
  // A null file name is logged as an empty one, since %s needs a real string, and is refused just
  // below.
  if (Enter(failure, "CreateTextureFromFile \"%s\" 0x%x", fileName ? fileName : "", colorKey))
    return failure;
  if (device == nullptr || fileName == nullptr || texture == nullptr) return gfx::InvalidCall;
  Image image;
  // An unreadable file adds nothing to textures_, so it uses up no id.
  if (!LoadBmpFile(fileName, colorKey, image)) return InvalidData;
  // The size before the push becomes the id: the first texture gets 0 and Texture(0) finds it. The
  // platform keeps ownership and the caller gets a plain pointer.
  textures_.push_back(std::make_unique<MemoryTexture>(this, static_cast<int>(textures_.size()),
                                                      fileName, image.width, image.height,
                                                      std::move(image.pixels)));
  *texture = textures_.back().get();
  return Ok;
}

Result MemoryPlatform::CreateSprite(gfx::Device* device, gfx::Sprite** sprite) {
  Result failure = Ok;
  if (sprite) *sprite = nullptr;
  if (Enter(failure, "CreateSprite")) return failure;
  // The cast gives null both for a null device and for one of another class, so the single test
  // below covers both.
  auto* memoryDevice = dynamic_cast<MemoryDevice*>(device);
  if (memoryDevice == nullptr || sprite == nullptr) return gfx::InvalidCall;
  // Use of a released device is reported, but the sprite is still made; the device object itself
  // stays in devices_.
  if (memoryDevice->released()) Error("CreateSprite on a released device");
  sprites_.push_back(
      std::make_unique<MemorySprite>(this, static_cast<int>(sprites_.size()), memoryDevice));
  *sprite = sprites_.back().get();
  return Ok;
}

FontHandle MemoryPlatform::CreateGdiFont(const gfx::FontDescription& description) {
  Result failure = Ok;
  // A face name may fill its array with no terminator. The extra zeroed byte after the copy ends
  // the string for %s in any case.
  char face[sizeof description.faceName + 1] = {};
  std::memcpy(face, description.faceName, sizeof description.faceName);
  if (Enter(failure, "CreateGdiFont %d \"%s\"", description.height, face)) return 0;
  const FontHandle handle = nextFont_++;
  // The description is kept under its handle because CreateFont gets only the handle and looks the
  // rest up here.
  gdiFonts_[handle] = description;
  return handle;
}

void MemoryPlatform::DeleteObject(FontHandle font) {
  Result failure = Ok;
  if (Enter(failure, "DeleteObject %llu", static_cast<unsigned long long>(font))) return;
  // erase returns how many entries it removed, so 0 means the handle was never made or was already
  // deleted.
  if (gdiFonts_.erase(font) == 0) Error("DeleteObject of an unknown font handle");
}

Result MemoryPlatform::CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) {
  Result failure = Ok;
  if (out) *out = nullptr;
  if (Enter(failure, "CreateFont %llu", static_cast<unsigned long long>(font))) return failure;
  auto* memoryDevice = dynamic_cast<MemoryDevice*>(device);
  // A font can be made only while its GDI handle is still listed, so DeleteObject must come after
  // CreateFont.
  auto description = gdiFonts_.find(font);
  if (memoryDevice == nullptr || out == nullptr || description == gdiFonts_.end())
    return gfx::InvalidCall;
  if (memoryDevice->released()) Error("CreateFont on a released device");
  fonts_.push_back(std::make_unique<MemoryFont>(this, static_cast<int>(fonts_.size()),
                                                memoryDevice, font, description->second));
  *out = fonts_.back().get();
  return Ok;
}

// ---- Direct3D ----------------------------------------------------------------------------

Result MemoryDirect3D::GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayModeInfo& mode) {
  Result failure = Ok;
  if (Enter(failure, "GetAdapterDisplayMode %u", adapter)) return failure;
  // Adapter 0 is the only one there is; for others mode is left as the caller had it.
  if (adapter != 0) return gfx::InvalidCall;
  mode = owner_->displayMode_;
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
  auto& devices = owner_->devices_;
  // The new device goes to the back of the list, so MemoryPlatform::Device answers it from now on.
  devices.push_back(std::make_unique<MemoryDevice>(owner_, static_cast<int>(devices.size()),
                                                   type, focusWindow, behaviorFlags, parameters));
  *device = devices.back().get();
  return Ok;
}

void MemoryDirect3D::Release() { LogRelease(); }

// ---- Device ------------------------------------------------------------------------------

MemoryDevice::MemoryDevice(MemoryPlatform* owner, int id, gfx::DeviceType type,
                           WindowHandle focusWindow, uint32_t behaviorFlags,
                           const gfx::PresentParameters& parameters)
    : MemoryObject(owner, "Device", id),
      type_(type),
      focusWindow_(focusWindow),
      behaviorFlags_(behaviorFlags),
      creationParameters_(parameters),
      current_(parameters) {
  // Runs after the initialisers because it reads current_ for the depth buffer and the viewport
  // size.
  SetDefaults();
}

// The states a new or reset device starts with.
void MemoryDevice::SetDefaults() {
  // States not named below start at 0, and so do those of a device that is reset after use.
  std::memset(renderStates_, 0, sizeof renderStates_);
  std::memset(stageStates_, 0, sizeof stageStates_);
  // Depth testing starts on only when the device was asked to make its own depth buffer.
  renderStates_[Index(RenderState::ZEnable)] = current_.enableAutoDepthStencil ? gfx::ZTrue : 0;
  renderStates_[Index(RenderState::ShadeMode)] = gfx::ShadeGouraud;
  renderStates_[Index(RenderState::ZWriteEnable)] = 1;
  renderStates_[Index(RenderState::SrcBlend)] = gfx::BlendOne;
  renderStates_[Index(RenderState::DestBlend)] = gfx::BlendZero;
  renderStates_[Index(RenderState::CullMode)] = gfx::CullCcw;
  renderStates_[Index(RenderState::ZFunc)] = 4;  // less or equal
  renderStates_[Index(RenderState::Lighting)] = 1;
  for (uint32_t stage = 0; stage < StageCount; ++stage) {
    uint32_t* s = stageStates_[stage];
    // Stage 0 alone is active at the start; a disabled stage also ends the chain of stages after
    // it.
    s[Index(TextureStageState::ColorOp)] = stage == 0 ? gfx::OpModulate : gfx::OpDisable;
    s[Index(TextureStageState::ColorArg1)] = gfx::ArgTexture;
    s[Index(TextureStageState::ColorArg2)] = gfx::ArgCurrent;
    s[Index(TextureStageState::AlphaOp)] = stage == 0 ? gfx::OpSelectArg1 : gfx::OpDisable;
    s[Index(TextureStageState::AlphaArg1)] = gfx::ArgTexture;
    s[Index(TextureStageState::AlphaArg2)] = gfx::ArgCurrent;
    s[Index(TextureStageState::AddressU)] = 1;  // wrap
    s[Index(TextureStageState::AddressV)] = 1;
    s[Index(TextureStageState::MagFilter)] = gfx::FilterPoint;
    s[Index(TextureStageState::MinFilter)] = gfx::FilterPoint;
    s[Index(TextureStageState::MipFilter)] = gfx::FilterNone;
  }
  // Only the bindings are dropped. The device does not own the textures, so nothing is destroyed.
  for (gfx::Texture*& texture : textures_) texture = nullptr;
  vertexShader_ = 0;
  // The viewport covers the whole back buffer: at 640 by 480 it is 0, 0, 640, 480 with depth from
  // 0 to 1.
  viewport_ = gfx::Viewport{0, 0, current_.backBufferWidth, current_.backBufferHeight, 0, 1};
  lightEnabled_.clear();
}

void MemoryDevice::Lose(int pollsUntilResettable) {
  loss_ = DeviceLoss::Lost;
  // A negative count is taken as 0, which makes the device ready for Reset at once.
  lostPolls_ = pollsUntilResettable > 0 ? pollsUntilResettable : 0;
}

Result MemoryDevice::TestCooperativeLevel() {
  Result failure = Ok;
  if (Enter(failure, "TestCooperativeLevel")) return failure;
  // Each poll uses up one count: after Lose(2) two calls answer DeviceLost and the third answers
  // DeviceNotReset. After Lose(0) the first call already answers DeviceNotReset.
  if (loss_ == DeviceLoss::Lost && lostPolls_ > 0) {
    --lostPolls_;
    return gfx::DeviceLost;
  }
  // From here the answer stays DeviceNotReset until Reset succeeds or Lose is called again.
  if (loss_ != DeviceLoss::None) {
    loss_ = DeviceLoss::NotReset;
    return gfx::DeviceNotReset;
  }
  return Ok;
}

Result MemoryDevice::Reset(const gfx::PresentParameters& parameters) {
  Result failure = Ok;
  if (Enter(failure, "Reset %u %u %u %d", parameters.backBufferWidth,
            parameters.backBufferHeight, static_cast<uint32_t>(parameters.backBufferFormat),
            parameters.windowed ? 1 : 0))
    return failure;
  // Reset does not lower the count itself, so a caller that only retries Reset never gets past
  // this line; it has to poll TestCooperativeLevel. Once the count is 0, Reset works even if no
  // poll has answered DeviceNotReset yet.
  if (loss_ == DeviceLoss::Lost && lostPolls_ > 0) return gfx::DeviceLost;  // not yet
  loss_ = DeviceLoss::None;
  lostPolls_ = 0;
  // A device lost in the middle of a scene may never see EndScene; without this the next
  // BeginScene would be refused.
  inScene_ = false;
  // Must be set before SetDefaults, which sizes the viewport from it. creationParameters_ keeps
  // the values the device was made with.
  current_ = parameters;
  lastReset_ = parameters;
  ++resetCount_;
  SetDefaults();
  // SetDefaults clears only the enabled flags, so the lights and the material are dropped here.
  lights_.clear();
  material_.reset();
  return Ok;
}

Result MemoryDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color,
                           float, uint32_t) {
  Result failure = Ok;
  if (Enter(failure, "Clear %u 0x%x 0x%x", rectCount, flags, color)) return failure;
  // No rectangles with a null pointer is the usual way to clear the whole target; a count without
  // an array is refused.
  if (rectCount > 0 && rects == nullptr) return gfx::InvalidCall;
  // No pixels exist to clear, so the call leaves only its count, flags and colour behind.
  ++clearCount_;
  lastClearFlags_ = flags;
  lastClearColor_ = color;
  return Ok;
}

Result MemoryDevice::BeginScene() {
  Result failure = Ok;
  if (Enter(failure, "BeginScene")) return failure;
  // Refused before any counter moves, so a nested call neither starts a new frame nor throws away
  // the draws of the open one.
  if (inScene_) return gfx::InvalidCall;
  inScene_ = true;
  ++beginSceneCount_;
  ++owner_->frame_;
  // Draws are cleared at the start of a scene, not at its end, so a finished frame can still be
  // examined after EndScene and Present.
  owner_->ClearDraws();
  return Ok;
}

Result MemoryDevice::EndScene() {
  Result failure = Ok;
  if (Enter(failure, "EndScene")) return failure;
  if (!inScene_) return gfx::InvalidCall;
  inScene_ = false;
  ++endSceneCount_;
  return Ok;
}

Result MemoryDevice::Present() {
  Result failure = Ok;
  if (Enter(failure, "Present")) return failure;
  // Both loss states answer DeviceLost here, and only successful calls are counted. Present does
  // not move the countdown.
  if (loss_ != DeviceLoss::None) return gfx::DeviceLost;
  ++presentCount_;
  return Ok;
}

// The calls a frame makes by the thousand take a short way when nothing is logged or
// checked against a rule: the same effect, without a stack frame.

Result MemoryDevice::SetRenderState(RenderState state, uint32_t value) {
  // The store must stay the same as in SetRenderStateChecked. A bad index or a released device
  // fails the test and goes there, where it is handled.
  if (Quiet() && !released_ && Index(state) < StateCount) [[likely]] {
    renderStates_[Index(state)] = value;
    return Ok;
  }
  return SetRenderStateChecked(state, value);
}

Result MemoryDevice::SetTextureStageState(uint32_t stage, TextureStageState state,
                                          uint32_t value) {
  if (Quiet() && !released_ && stage < StageCount && Index(state) < StageStateCount)
      [[likely]] {
    stageStates_[stage][Index(state)] = value;
    return Ok;
  }
  return SetTextureStageStateChecked(stage, state, value);
}

Result MemoryDevice::SetTexture(uint32_t stage, gfx::Texture* texture) {
  // Takes the short way for null or for the texture the last checked call looked up. Binding A, A,
  // B, A from an empty cache goes checked, short, checked, checked. A released texture or one of
  // another class always takes the checked way, which reports or refuses it.
  if (Quiet() && !released_ && stage < StageCount &&
      (texture == nullptr || (texture == lastCastFrom_ && lastCast_ != nullptr &&
                              !lastCast_->released()))) [[likely]] {
    textures_[stage] = texture;
    return Ok;
  }
  return SetTextureChecked(stage, texture);
}

Result MemoryDevice::SetVertexShader(uint32_t vertexFormat) {
  if (Quiet() && !released_) [[likely]] {
    vertexShader_ = vertexFormat;
    return Ok;
  }
  return SetVertexShaderChecked(vertexFormat);
}

Result MemoryDevice::DrawPrimitiveUP(gfx::PrimitiveType type, uint32_t primitiveCount,
                                     const void* vertices, uint32_t stride) {
  // With recording off a valid quad leaves no trace, so there is nothing to do. These conditions
  // must match those of DrawPrimitiveUPChecked, or a draw it would refuse would pass here.
  if (Quiet() && !released_ && !owner_->recording_ && type == gfx::PrimitiveType::TriangleList &&
      primitiveCount == 2 && vertices != nullptr && stride == sizeof(gfx::TransformedVertex))
      [[likely]]
    return Ok;
  return DrawPrimitiveUPChecked(type, primitiveCount, vertices, stride);
}

Result MemoryDevice::SetRenderStateChecked(RenderState state, uint32_t value) {
  Result failure = Ok;
  // The log line comes before the range check, so a refused state number still goes through Enter.
  if (Enter(failure, "SetRenderState %u %u", Index(state), value)) return failure;
  if (Index(state) >= StateCount) return gfx::InvalidCall;
  renderStates_[Index(state)] = value;
  return Ok;
}

Result MemoryDevice::GetRenderState(RenderState state, uint32_t& value) {
  Result failure = Ok;
  if (Enter(failure, "GetRenderState %u", Index(state))) return failure;
  // On failure value is left as it was, so the caller must look at the result first.
  if (Index(state) >= StateCount) return gfx::InvalidCall;
  value = renderStates_[Index(state)];
  return Ok;
}

Result MemoryDevice::SetTextureStageStateChecked(uint32_t stage, TextureStageState state,
                                                 uint32_t value) {
  Result failure = Ok;
  if (Enter(failure, "SetTextureStageState %u %u %u", stage, Index(state), value))
    return failure;
  if (stage >= StageCount || Index(state) >= StageStateCount) return gfx::InvalidCall;
  stageStates_[stage][Index(state)] = value;
  return Ok;
}

Result MemoryDevice::GetTextureStageState(uint32_t stage, TextureStageState state,
                                          uint32_t& value) {
  Result failure = Ok;
  if (Enter(failure, "GetTextureStageState %u %u", stage, Index(state))) return failure;
  if (stage >= StageCount || Index(state) >= StageStateCount) return gfx::InvalidCall;
  value = stageStates_[stage][Index(state)];
  return Ok;
}

Result MemoryDevice::SetTextureChecked(uint32_t stage, gfx::Texture* texture) {
  // The platform keeps every texture it made until it goes, so a pointer seen once keeps
  // its type: the cast is worked out once per texture, not once per draw.
  if (texture != lastCastFrom_) {
    // Pointer and cast result change together; SetTexture relies on the pair to match. This comes
    // before Enter because the log line needs the id.
    lastCastFrom_ = texture;
    lastCast_ = dynamic_cast<MemoryTexture*>(texture);
  }
  MemoryTexture* memoryTexture = lastCast_;
  Result failure = Ok;
  if (Enter(failure, "SetTexture %u %d", stage, memoryTexture ? memoryTexture->id() : -1))
    return failure;
  // Null is valid and unbinds the stage; a texture that is not a MemoryTexture is refused.
  if (stage >= StageCount || (texture != nullptr && memoryTexture == nullptr))
    return gfx::InvalidCall;
  if (memoryTexture && memoryTexture->released())
    owner_->Error("SetTexture of a released texture " + std::to_string(memoryTexture->id()));
  // A released texture is bound all the same after the report above, and the caller's pointer is
  // stored without taking ownership.
  textures_[stage] = texture;
  return Ok;
}

Result MemoryDevice::SetVertexShaderChecked(uint32_t vertexFormat) {
  Result failure = Ok;
  if (Enter(failure, "SetVertexShader 0x%x", vertexFormat)) return failure;
  vertexShader_ = vertexFormat;
  return Ok;
}

Result MemoryDevice::DrawPrimitiveUPChecked(gfx::PrimitiveType type, uint32_t primitiveCount,
                                            const void* vertices, uint32_t stride) {
  Result failure = Ok;
  if (Enter(failure, "DrawPrimitiveUP %u %u %u", static_cast<uint32_t>(type), primitiveCount,
            stride))
    return failure;
  // This device takes the game's one kind of draw: a quad of two pre-transformed triangles.
  if (type != gfx::PrimitiveType::TriangleList || primitiveCount != 2 || vertices == nullptr ||
      stride != sizeof(gfx::TransformedVertex))
    return gfx::InvalidCall;
  // The arguments are checked even when nothing is recorded, so a bad draw gives the same result
  // either way.
  if (!owner_->recording_) return Ok;
  DrawRecord& draw = owner_->NextDraw();
  draw.kind = DrawKind::Quad;
  QuadDraw& quad = draw.quad;
  // Two separate triangles are 2 * 3 = 6 vertices. The copy takes sizeof quad.v bytes whatever the
  // caller passed, so its array must be at least that long. Copying lets the caller reuse its
  // memory straight after the call.
  std::memcpy(quad.v, vertices, sizeof quad.v);
  // The states are read at the time of the draw, because later calls overwrite them while the
  // record remains.
  quad.alphaBlendEnable = renderStates_[Index(RenderState::AlphaBlendEnable)] != 0;
  quad.srcBlend = renderStates_[Index(RenderState::SrcBlend)];
  quad.destBlend = renderStates_[Index(RenderState::DestBlend)];
  quad.zWriteEnable = renderStates_[Index(RenderState::ZWriteEnable)] != 0;
  quad.magFilter = stageStates_[0][Index(TextureStageState::MagFilter)];
  quad.minFilter = stageStates_[0][Index(TextureStageState::MinFilter)];
  quad.mipFilter = stageStates_[0][Index(TextureStageState::MipFilter)];
  quad.vertexFormat = vertexShader_;
  // The record holds the id of the texture in stage 0, or -1 when none is bound.
  quad.texture = textureId(0);
  return Ok;
}

Result MemoryDevice::SetViewport(const gfx::Viewport& viewport) {
  Result failure = Ok;
  if (Enter(failure, "SetViewport %u %u %u %u", viewport.x, viewport.y, viewport.width,
            viewport.height))
    return failure;
  // Stored as given, with no check against the back buffer size.
  viewport_ = viewport;
  return Ok;
}

Result MemoryDevice::SetLight(uint32_t index, const gfx::Light& light) {
  Result failure = Ok;
  if (Enter(failure, "SetLight %u", index)) return failure;
  // Defines or replaces the light but does not turn it on; LightEnable does that.
  lights_[index] = light;
  return Ok;
}

Result MemoryDevice::SetMaterial(const gfx::Material& material) {
  Result failure = Ok;
  if (Enter(failure, "SetMaterial")) return failure;
  material_ = material;
  return Ok;
}

Result MemoryDevice::LightEnable(uint32_t index, bool enable) {
  Result failure = Ok;
  if (Enter(failure, "LightEnable %u %d", index, enable ? 1 : 0)) return failure;
  // Gives a light that was never set an entry, even when it is being disabled, so each index in
  // lightEnabled_ also has a light. An existing light is left alone.
  if (lights_.find(index) == lights_.end()) lights_[index] = gfx::Light{};  // a default light
  lightEnabled_[index] = enable;
  return Ok;
}

void MemoryDevice::Release() { LogRelease(); }

uint32_t MemoryDevice::renderState(RenderState state) const {
  // Unlike GetRenderState this does not go through Enter, so reading a state leaves no log line.
  // An index out of range reads as 0, which cannot be told from a stored 0.
  return Index(state) < StateCount ? renderStates_[Index(state)] : 0;
}

uint32_t MemoryDevice::stageState(uint32_t stage, TextureStageState state) const {
  return stage < StageCount && Index(state) < StageStateCount ? stageStates_[stage][Index(state)]
                                                              : 0;
}

gfx::Texture* MemoryDevice::texture(uint32_t stage) const {
  return stage < StageCount ? textures_[stage] : nullptr;
}

int MemoryDevice::textureId(uint32_t stage) const {
  // The cast passes null through, so an empty stage, a stage out of range and a foreign texture
  // all give -1.
  auto* bound = dynamic_cast<const MemoryTexture*>(texture(stage));
  return bound ? bound->id() : -1;
}

bool MemoryDevice::lightEnabled(uint32_t index) const {
  // Looked up with find because operator[] would add an entry and cannot be used in a const
  // method.
  auto found = lightEnabled_.find(index);
  return found != lightEnabled_.end() && found->second;
}

void MemoryDevice::SetStateQuietly(RenderState state, uint32_t value) {
  // An index out of range is dropped silently, as there is no result to report it with.
  // MemorySprite uses this so that its own state changes do not appear as calls of the game.
  if (Index(state) < StateCount) renderStates_[Index(state)] = value;
}

void MemoryDevice::SetStageStateQuietly(uint32_t stage, TextureStageState state, uint32_t value) {
  if (stage < StageCount && Index(state) < StageStateCount) stageStates_[stage][Index(state)] = value;
}

// ---- Texture -----------------------------------------------------------------------------

MemoryTexture::MemoryTexture(MemoryPlatform* owner, int id, std::string fileName, int32_t width,
                             int32_t height, std::vector<uint32_t> pixels)
    : MemoryObject(owner, "Texture", id),
      fileName_(std::move(fileName)),
      width_(width),
      height_(height),
      pixels_(std::move(pixels)) {}

void MemoryTexture::Release() { LogRelease(id_); }

uint32_t MemoryTexture::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Both factors are widened before the multiplication, so a large image cannot overflow 32 bits.
  // With width_ 256, pixel (3, 2) is at 2 * 256 + 3 = 515.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// ---- Sprite ------------------------------------------------------------------------------

Result MemorySprite::Begin() {
  Result failure = Ok;
  if (Enter(failure, "Begin")) return failure;
  if (begun_) return gfx::InvalidCall;
  if (device_->released()) owner_->Error("Begin of a sprite whose device was released");
  MemoryDevice& d = *device_;
  // Filled by position, so the order here has to follow the fields of SpriteCapture. Taken before
  // the setters below, which overwrite these same states.
  captured_ = SpriteCapture{
      d.renderState(RenderState::ZEnable),
      d.renderState(RenderState::CullMode),
      d.stageState(0, TextureStageState::ColorOp),
      d.stageState(0, TextureStageState::ColorArg1),
      d.stageState(0, TextureStageState::ColorArg2),
      d.stageState(0, TextureStageState::AlphaOp),
      d.stageState(0, TextureStageState::AlphaArg1),
      d.stageState(0, TextureStageState::AlphaArg2),
      d.stageState(1, TextureStageState::ColorOp),
      d.stageState(0, TextureStageState::AddressU),
      d.stageState(0, TextureStageState::AddressV),
  };
  d.SetStateQuietly(RenderState::ZEnable, 0);
  d.SetStateQuietly(RenderState::CullMode, gfx::CullNone);
  d.SetStageStateQuietly(0, TextureStageState::ColorOp, gfx::OpModulate);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg1, gfx::ArgTexture);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg2, gfx::ArgDiffuse);
  d.SetStageStateQuietly(0, TextureStageState::AlphaOp, gfx::OpModulate);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg1, gfx::ArgTexture);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg2, gfx::ArgDiffuse);
  d.SetStageStateQuietly(1, TextureStageState::ColorOp, gfx::OpDisable);
  d.SetStageStateQuietly(0, TextureStageState::AddressU, gfx::AddressClamp);
  d.SetStageStateQuietly(0, TextureStageState::AddressV, gfx::AddressClamp);
  // Set only after the capture is complete, since End trusts captured_ whenever this is true.
  begun_ = true;
  return Ok;
}

Result MemorySprite::End() {
  Result failure = Ok;
  if (Enter(failure, "End")) return failure;
  if (!begun_) return gfx::InvalidCall;
  MemoryDevice& d = *device_;
  const SpriteCapture& c = captured_;
  // Writes back the same eleven states Begin changed; a state added to one must be added to the
  // other and to SpriteCapture.
  d.SetStateQuietly(RenderState::ZEnable, c.zEnable);
  d.SetStateQuietly(RenderState::CullMode, c.cullMode);
  d.SetStageStateQuietly(0, TextureStageState::ColorOp, c.colorOp);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg1, c.colorArg1);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg2, c.colorArg2);
  d.SetStageStateQuietly(0, TextureStageState::AlphaOp, c.alphaOp);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg1, c.alphaArg1);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg2, c.alphaArg2);
  d.SetStageStateQuietly(1, TextureStageState::ColorOp, c.stage1ColorOp);
  d.SetStageStateQuietly(0, TextureStageState::AddressU, c.addressU);
  d.SetStageStateQuietly(0, TextureStageState::AddressV, c.addressV);
  begun_ = false;
  return Ok;
}

void MemorySprite::Release() { LogRelease(); }

// ---- Font --------------------------------------------------------------------------------

int32_t MemoryFont::DrawText(const char* text, int32_t count, const Rect& rect, uint32_t format,
                             uint32_t color) {
  // A negative count means text up to its terminator, and otherwise count is an upper limit.
  // "Score" gives 5 for -1, 3 for 3 and 5 for 10. strnlen reads no further than count, so a text
  // cut off by count needs no terminator.
  const size_t length =
      text == nullptr ? 0 : count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
  Result failure = Ok;
  // The precision in %.*s stops the log at length, so a text without a terminator is not read past
  // its end.
  if (Enter(failure, "DrawText %d %d %d 0x%x 0x%x \"%.*s\"", description_.height, rect.left,
            rect.top, color, format, static_cast<int>(length), text ? text : ""))
    return 0;
  if (device_->released()) owner_->Error("DrawText with a font whose device was released");
  // Empty or null text is logged but leaves no draw record and has no height.
  if (length == 0) return 0;
  if (owner_->recording_) {
    DrawRecord& draw = owner_->NextDraw();
    draw.kind = DrawKind::Text;
    TextDraw& record = draw.text;
    record.fontHeight = description_.height;
    record.left = rect.left;
    record.top = rect.top;
    record.color = color;
    record.format = format;
    // assign replaces whatever text a reused record still held.
    record.text.assign(text, length);
  }
  // The height is that of one line, whatever the text holds, and is the same whether or not draws
  // are recorded.
  return description_.height;
}

void MemoryFont::Release() { LogRelease(static_cast<long long>(from_)); }

}  // namespace platform::memory
