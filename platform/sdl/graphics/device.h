// Inside the SDL graphics layer: the device, its textures and the objects that hold SDL
// resources of a device (textures, fonts, sprites), so that a reset can rebuild them and a
// released device can let go of them first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/graphics/present_layout.h"
#include "platform/sdl/graphics/present_scaler.h"

namespace platform::sdl {

class SdlDevice;

// Something that holds SDL objects made by a device's renderer.
class DeviceResource {
 public:
  // The renderer's textures are about to go (reset, release, window gone): drop them.
  virtual void DropSdlObjects() = 0;
  // After a reset: make again what has to exist (caches refill by themselves).
  virtual void RecreateSdlObjects() = 0;
  // The device is being released: forget it (DropSdlObjects has run).
  virtual void OnDeviceGone() = 0;

 protected:
  ~DeviceResource() = default;
};

// A texture: the decoded image kept on the CPU (so a reset can upload it again, and the
// software devices draw from it) and its SDL texture. The software devices also keep a copy
// doubled in size, since a quad of scale 1 shows each texel as 2 x 2 pixels and a plain row
// copy is far cheaper than stepping through texels.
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

// A quad's colour as it takes part in blending. Additive drawing is (one, one): there the
// colour's alpha takes no part, as if it were opaque.
constexpr uint32_t BlendingColor(uint32_t color, SDL_BlendMode mode) {
  return mode == SDL_BLENDMODE_ADD ? (color | 0xFF000000u) : color;
}

// How axis-aligned quads are drawn; tests force one path to compare it with the other.
enum class QuadPath {
  Automatic,  // on software devices fills and our own blits (the same pixels, faster)
  Copy,       // always SDL_RenderCopyF with colour and alpha modulation
  Geometry,   // always SDL_RenderGeometry
};
void SetQuadPathForTesting(QuadPath path);
QuadPath CurrentQuadPath();

// Tests take the window surface away, as where the video driver has no framebuffer of its own
// (Wayland, KMSDRM) and SDL may not make one through OpenGL.
void SetWindowSurfaceMissingForTesting(bool missing);

// Which renderer a windowed hardware device uses (graphics_renderer_choice.cpp).
enum class RendererChoice {
  Automatic,  // the accelerated renderer, unless its GL is a software rasteriser
  Gl,         // NAKRULEN_RENDERER=gl: the accelerated renderer whatever it is
  Software,   // NAKRULEN_RENDERER=software: our own software rasteriser
};
RendererChoice ChosenRenderer();
// True for the GL_RENDERER strings of GLs that draw on the CPU (llvmpipe, softpipe, swrast,
// a software rasteriser).
bool IsSoftwareGlRenderer(const char* glRenderer);
// True when the renderer is a GL one whose GL draws on the CPU.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer);

class SdlDevice final : public gfx::Device {
 public:
  // A device presenting into window: accelerated, an SDL_Renderer of the window drawing
  // into a 640 x 480 target texture, unless RendererChoice says otherwise (and the window
  // has a surface for the software device); otherwise a software device whose back buffer
  // is copied into the window's surface. Either shows the back buffer as the window's
  // layout places it (window_layout.h).
  static SdlDevice* CreateWindowed(SDL_Window* window, bool accelerated);
  // A device drawing with the software renderer into a 640 x 480 surface of its own, 32-bit
  // ARGB (or RGB with the top byte unused, the same layout).
  static SdlDevice* CreateOffscreen(uint32_t format = SDL_PIXELFORMAT_ARGB8888);

  Result TestCooperativeLevel() override;
  Result Reset(const gfx::PresentParameters& parameters) override;
  Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override;
  Result BeginScene() override;
  Result EndScene() override;
  Result Present() override;
  Result SetRenderState(gfx::RenderState state, uint32_t value) override;
  Result GetRenderState(gfx::RenderState state, uint32_t& value) override;
  Result SetTextureStageState(uint32_t stage, gfx::TextureStageState state,
                              uint32_t value) override;
  Result GetTextureStageState(uint32_t stage, gfx::TextureStageState state,
                              uint32_t& value) override;
  Result SetTexture(uint32_t stage, gfx::Texture* texture) override;
  Result SetVertexShader(uint32_t vertexFormat) override;
  Result DrawPrimitiveUP(gfx::PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                         uint32_t stride) override;
  Result SetViewport(const gfx::Viewport& viewport) override;
  Result SetLight(uint32_t index, const gfx::Light& light) override;
  Result SetMaterial(const gfx::Material& material) override;
  Result LightEnable(uint32_t index, bool enable) override;
  void Release() override;

  SDL_Renderer* renderer() const { return renderer_; }
  bool software() const { return software_; }
  bool usable() const { return renderer_ != nullptr && lost_ == LostState::Usable; }
  void AddResource(DeviceResource* resource);
  void RemoveResource(DeviceResource* resource);
  void MarkLost();
  SDL_Window* window() const { return window_; }
  // The window is about to be destroyed: drop the renderer while the window still exists.
  void DetachFromWindow();
  bool ReadPixels(std::vector<uint32_t>& pixels);

  // All render and texture-stage states, for the sprite's capture and restore.
  static constexpr int RenderStateCount = 256;
  static constexpr int StageCount = 8;
  static constexpr int StageStateCount = 32;
  struct States {
    uint32_t render[RenderStateCount];
    uint32_t stage[StageCount][StageStateCount];
  };
  const States& states() const { return states_; }
  void RestoreStates(const States& states) { states_ = states; }

 private:
  enum class LostState { Usable, Lost, NotReset };
  SdlDevice() = default;
  ~SdlDevice() override;
  static SdlDevice* CreateSoftwareWindowed(SDL_Window* window);
  // Present into the window: the software devices through the window's surface, the
  // accelerated one through its renderer.
  Result PresentToSurface();
  Result PresentWithRenderer();
  bool CreateTargets();
  void DropTargets();
  void SetDefaultStates();

  // Quad drawing (graphics_quads.cpp).
  void DrawTriangles(const gfx::TransformedVertex* vertices, uint32_t count);
  bool DrawAxisAlignedQuad(const gfx::TransformedVertex* quad);
  void DrawGeometry(const gfx::TransformedVertex* vertices, uint32_t count);
  void FillQuad(int x, int y, int w, int h, uint32_t color, SDL_BlendMode mode);
  // SDL's own copy of a texel rectangle, with the quad's colour (ARGB) and blend mode.
  void CopyTexels(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& area,
                  SDL_BlendMode mode, uint32_t color);
  // Our own drawing into the software devices' surface (graphics_raster.cpp).
  struct Prepared;
  bool RasteriseQuad(const gfx::TransformedVertex* quad);
  bool StretchQuad(const SDL_Rect& source, int x, int y, int w, int h, uint32_t color);
  void BlitBlock(const uint32_t* pixels, int pitch, int w, int h, int x, int y,
                 SDL_BlendMode mode, bool binaryAlpha);
  // A rectangle of one colour (ARGB) in the software devices' surface: replacing the
  // pixels, blended or added. (SDL's own fills write around the cache, so the drawing that
  // follows would wait on memory.)
  void FillBlock(int x, int y, int w, int h, uint32_t color, SDL_BlendMode mode);
  const Prepared* PreparedLook(const SDL_Rect& source, int w, int h, uint32_t color);
  void BuildLook(Prepared& look, const SDL_Rect& source, uint32_t color);
  void DropLook(Prepared& look);
  void DropPreparedCopies();
  SDL_BlendMode CurrentBlendMode() const;
  SDL_ScaleMode CurrentScaleMode() const;
  void UseScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the software devices' back buffer
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the hardware device's back buffer
  SDL_Texture* enlarged_ = nullptr;  // its whole-number enlargement, when the layout has one
  int enlargedScale_ = 0;
  PresentLayout enlargedRefused_{0, 0, 0, 0, 0};  // the layout for which making it failed
  // The software devices' present: the scaler, and the layout whose black borders are drawn
  // already on the window surface that this device marked.
  PresentScaler scaler_;
  PresentLayout borderedLayout_{0, 0, 0, 0, 0};  // none
  SDL_Surface* converted_ = nullptr;  // the scaled picture, for a window surface of another format
  bool software_ = true;
  LostState lost_ = LostState::Usable;
  bool inScene_ = false;
  States states_{};
  SdlTexture* texture_ = nullptr;
  uint32_t vertexFormat_ = 0;
  std::vector<DeviceResource*> resources_;

  // Prepared looks: a texel rectangle already scaled to its on-screen size and multiplied
  // by its colour, for quads drawn the same way frame after frame; drawn with a row copy. A
  // look is prepared the second time it is asked for, so one-off looks (growing, fading
  // bubbles) cost no preparation. A fixed table and a budget of pixels, least recently used
  // out first.
  struct PreparedKey {
    uint32_t texture = 0;
    int32_t x = 0, y = 0, w = 0, h = 0, dw = 0, dh = 0;
    uint32_t color = 0;
    bool operator==(const PreparedKey&) const = default;
  };
  struct Prepared {
    PreparedKey key;
    std::vector<uint32_t> pixels;  // dw x dh, ready to blend; empty while only seen once
    bool binaryAlpha = false;
    uint64_t lastUse = 0;  // 0: a free entry
  };
  static constexpr int PreparedEntries = 256;
  static constexpr int64_t PreparedPixelsMax = 640 * 480;     // one look at most the screen
  static constexpr int64_t PreparedPixelsBudget = 64 * 65536;  // all looks together, 16 MB
  Prepared prepared_[PreparedEntries];
  int64_t preparedPixels_ = 0;
  uint64_t drawCounter_ = 0;
  std::vector<uint32_t> preparedTexels_;  // the texels of the quad being drawn, coloured
  std::vector<uint32_t> rowTexels_;       // one row of them as it lands on the back buffer
};

// Devices whose renderer draws into this window let go of it (call before destroying it).
void DetachDevicesFromWindow(SDL_Window* window);

}  // namespace platform::sdl
