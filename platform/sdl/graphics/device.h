// SPDX-License-Identifier: MIT
// Inside the SDL graphics layer: the 3D device over SDL_Renderer. A back buffer of the size
// the present parameters give (a target texture, or for the software devices a surface of
// their own drawn by the software renderer and our own code), presented into the window as
// PresentLayout places it.
//
//   device.cpp          making and releasing a device, its targets, loss and reset
//   device_states.cpp   render and texture-stage states, scenes, clearing, the draw call
//   device_present.cpp  the present into the window (its surface, or the renderer)
//   device_present_texture.cpp  the software devices' present where the window has no surface
//   quads.cpp           the quads of a draw: SDL copies, fills and geometry
//   software_blits.cpp  our own fills and copies on the software devices, as draws to record
//   raster.cpp          our own turned quads on the software devices
//   draws.cpp           the software devices' draws, drawn into a band of rows
//   banded_frame.cpp    a frame's draws drawn band by band at its present
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/graphics/banded_frame.h"
#include "platform/sdl/graphics/changed_rows.h"
#include "platform/sdl/graphics/device_resource.h"
#include "platform/sdl/graphics/draws.h"
#include "platform/sdl/graphics/prepared_looks.h"
#include "platform/sdl/graphics/present_layout.h"
#include "platform/sdl/graphics/present_scaler.h"
#include "platform/sdl/graphics/renderer_choice.h"
#include "platform/sdl/graphics/texture.h"

namespace platform::sdl {

// The largest width and height of a back buffer.
constexpr uint32_t MaxBackBufferSide = 4096;
// The back buffer's size the present parameters ask for; false for a width or height of 0 or
// more than MaxBackBufferSide.
bool BackBufferSize(const gfx::PresentParameters& parameters, int& width, int& height);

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

// How the software devices draw a frame: its draws recorded and drawn band by band at the
// present (banded_frame.h), or each drawn into the whole back buffer as it comes, the
// reference the tests hold the banded frames to.
enum class FramePath { Banded, StraightThrough };
void SetFramePathForTesting(FramePath path);
FramePath CurrentFramePath();

// Tests take the window surface away, as where the video driver has no framebuffer of its own
// (Wayland, KMSDRM) and SDL may not make one through OpenGL.
void SetWindowSurfaceMissingForTesting(bool missing);
// The surface the software devices show their frames in; null where there is none.
SDL_Surface* WindowSurface(SDL_Window* window);

class SdlDevice final : public gfx::Device {
 public:
  // A device presenting into window: accelerated, an SDL_Renderer of the window drawing
  // into a target texture of width x height, unless the renderer choice says otherwise;
  // otherwise a software device whose back buffer is copied into the window's surface, or
  // where the window has none (a video driver without a framebuffer of its own, as
  // Wayland's), into a streaming texture of a renderer of the window. Either shows the back
  // buffer as the window's layout places it (window_layout.h), and tells the window its size.
  // Where a window is on screen only once it has a picture (compositor.h), the device shows
  // a black one at once.
  static SdlDevice* CreateWindowed(SDL_Window* window, bool accelerated, int width, int height,
                                   RendererChoice renderer);
  // A device drawing with the software renderer into a width x height surface of its own,
  // 32-bit ARGB (or RGB with the top byte unused, the same layout).
  static SdlDevice* CreateOffscreen(int width, int height,
                                    uint32_t format = SDL_PIXELFORMAT_ARGB8888);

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

  int width() const { return width_; }  // of the back buffer
  int height() const { return height_; }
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
  // The window's pixels were lost (it was exposed, shown again): the next present sends the
  // whole picture.
  void NeedWholePresent() { wholePresentDue_ = true; }

  // An image that SDL blits (a rendered text), blended at (x, y) with its alpha times alpha:
  // the software devices draw its surface, the accelerated one its texture.
  void DrawImage(SDL_Texture* texture, SDL_Surface* image, int x, int y, uint8_t alpha);
  // Draws what the software devices have recorded of the frame into the back buffer, before
  // anything it points to goes, or the back buffer is read.
  void FlushDraws();
  // An image drawn by DrawImage is about to go: the frame is drawn first, and the next one
  // is not compared with it.
  void ReleasingImage();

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
  // CreateWindowed's device, not yet shown.
  static SdlDevice* CreateDevice(SDL_Window* window, bool accelerated, int width, int height,
                                 RendererChoice renderer);
  static SdlDevice* CreateSoftwareWindowed(SDL_Window* window, int width, int height);
  // The software devices' surface and renderer, of the back buffer's size and this format.
  bool CreateSurface(uint32_t format);
  void DropSurface();
  void SetSize(int width, int height);  // of the back buffer, before its targets are made
  bool CreateTargets();
  void DropTargets();
  void DropSdlObjects();  // of every resource, the prepared looks and the targets
  void SetDefaultStates();
  SDL_BlendMode CurrentBlendMode() const;
  SDL_ScaleMode CurrentScaleMode() const;

  // Present into the window (device_present.cpp): the software devices through the
  // window's surface (the rows that changed since the last present), the accelerated one
  // through its renderer.
  Result PresentToSurface();
  Result PresentWithRenderer();
  // The software devices' present through a streaming texture of a renderer of the window
  // (device_present_texture.cpp): made, shown, dropped with the window.
  bool OpenShownTexture();
  Result PresentToTexture();
  void DropShownTexture();
  // The changed rows of the back buffer into the window's surface, as the layout places them;
  // the window's rectangles written are left in rects (the present sends the one around them).
  bool WriteChangedRows(SDL_Surface* shown, const PresentLayout& layout,
                        std::vector<SDL_Rect>& rects);

  // Quad drawing (quads.cpp).
  void DrawTriangles(const gfx::TransformedVertex* vertices, uint32_t count);
  bool DrawAxisAlignedQuad(const gfx::TransformedVertex* quad);
  void DrawSoftwareRect(const SDL_Rect& source, int x, int y, int w, int h, uint32_t color,
                        SDL_BlendMode mode);
  void DrawGeometry(const gfx::TransformedVertex* vertices, uint32_t count);
  void FillQuad(int x, int y, int w, int h, uint32_t color, SDL_BlendMode mode);
  // SDL's own copy of a texel rectangle, with the quad's colour (ARGB) and blend mode.
  void CopyTexels(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& area,
                  SDL_BlendMode mode, uint32_t color);
  void UseScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);

  // Our own drawing into the software devices' surface (software_blits.cpp, raster.cpp):
  // recorded for the frame's end, or drawn at once (FramePath).
  void Submit(const Draw& draw);
  // SDL is about to draw into the software devices' surface: what was recorded goes first.
  void BeforeSdlDraw();
  // The back buffer was written other than band by band: all of it changed, and no band is
  // as the last frame's draws left it.
  void WroteBackBuffer();
  bool StretchQuad(const SDL_Rect& source, int x, int y, int w, int h, uint32_t color);
  void BlitBlock(const uint32_t* pixels, int pitch, int w, int h, int x, int y,
                 SDL_BlendMode mode, bool binaryAlpha, const OpaqueMap& opaque);
  // A rectangle of one colour (ARGB) in the software devices' surface: replacing the
  // pixels, blended or added. (SDL's own fills write around the cache, so the drawing that
  // follows would wait on memory.)
  void FillBlock(int x, int y, int w, int h, uint32_t color, SDL_BlendMode mode);
  bool RasteriseQuad(const gfx::TransformedVertex* quad);

  int width_ = 0, height_ = 0;  // of the back buffer
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the software devices' back buffer
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the hardware device's back buffer
  SDL_Texture* enlarged_ = nullptr;  // its whole-number enlargement, when the layout has one
  int enlargedScale_ = 0;
  PresentLayout enlargedRefused_;  // the layout for which making it failed; none
  // The software devices' present: the scaler, and the layout in which the window surface
  // that this device marked shows the last picture presented (black borders included).
  PresentScaler scaler_;
  PresentLayout presentedLayout_;  // none
  bool wholePresentDue_ = true;
  ChangedRows changes_;       // of the back buffer, since the window last showed it
  ChangedRows scaledRows_;    // of the scaled picture, written by this present
  std::vector<SDL_Rect> presentRects_;
  SDL_Surface* converted_ = nullptr;  // the scaled picture, for a window surface of another format
  // Where the window has no surface: the window's renderer and the streaming texture of the
  // scaled picture (its size the layout's).
  SDL_Renderer* shownRenderer_ = nullptr;
  SDL_Texture* shownTexture_ = nullptr;
  bool software_ = true;
  LostState lost_ = LostState::Usable;
  bool inScene_ = false;
  States states_{};
  SdlTexture* texture_ = nullptr;
  uint32_t vertexFormat_ = 0;
  std::vector<DeviceResource*> resources_;

  PreparedLooks looks_;
  uint64_t drawCounter_ = 0;
  uint64_t frameStart_ = 1;  // the first draw since the last one drawn
  BandedFrame frame_;        // the software devices' draws still to be drawn
  uint64_t looksSeen_ = 0;   // looks_.changes() when the last frame was drawn
  std::vector<uint32_t> rowTexels_;  // a row of texels as it lands on the back buffer
};

// Devices whose renderer draws into this window let go of it (call before destroying it).
void DetachDevicesFromWindow(SDL_Window* window);
// The device behind a device the game holds; null when it is not one of ours.
SdlDevice* AsSdlDevice(gfx::Device* device);

}  // namespace platform::sdl
