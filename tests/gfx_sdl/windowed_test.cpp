// SPDX-License-Identifier: MIT
// Devices on a real window (CTest gives them an Xvfb; run by hand without a display they
// skip): the software device shows its back buffer in the window, as large as fits with its
// shape kept; the accelerated one, where there is one, draws into its back buffer like the
// others, unless its GL draws on the CPU, when the device draws with our own rasteriser
// (if the window has a surface for it).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/graphics/renderer_choice.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/window/compositor.h"
#include "platform/sdl/window/window_layout.h"
#include "tests/gfx_sdl/sdl_fixture.h"
#include "tests/gfx_sdl/x11_window_pixels.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_display.h"

namespace gfxsdl {
namespace {

using namespace platform::gfx;

class WindowedDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      SKIP_OR_FAIL_WITHOUT(std::string("no display: ") + SDL_GetError());
    videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) == "dummy" || std::string(driver) == "offscreen")
      SKIP_OR_FAIL_WITHOUT("no real display");
  }
  void TearDown() override {
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // A frame of the given colour at its top-left quarter, drawn straight on the device.
  static void DrawQuarter(Device* device, uint32_t color) {
    device->Clear(0, nullptr, ClearTarget, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    device->SetVertexShader(0x1C4);
    const TransformedVertex tl{0, 0, 0, 1, color, 0, 0, 0}, tr{320, 0, 0, 1, color, 0, 1, 0},
        br{320, 240, 0, 1, color, 0, 1, 1}, bl{0, 240, 0, 1, color, 0, 0, 1};
    const TransformedVertex quad[6] = {tl, tr, br, tl, br, bl};
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 32), 0);
    device->EndScene();
    device->Present();
  }

  SDL_Window* window = nullptr;
  bool videoStarted = false;
};

// The present parameters of the game's 640 x 480 back buffer.
PresentParameters GameBackBuffer() {
  PresentParameters parameters;
  parameters.backBufferWidth = 640;
  parameters.backBufferHeight = 480;
  parameters.windowed = true;
  return parameters;
}

// A device on the window with the game's back buffer, its renderer as NAKRULEN_RENDERER picks
// it (the game's variable).
platform::sdl::SdlDevice* CreateWindowed(SDL_Window* window, bool accelerated) {
  return platform::sdl::SdlDevice::CreateWindowed(window, accelerated, 640, 480,
                                                  platform::sdl::ChosenRenderer("NAKRULEN_RENDERER"));
}

// Whether the window's surface, where the software devices show their frames, can be read
// back (a Wayland window has none: there they show them through a texture).
bool WindowSurfaceReadable() { return !platform::sdl::OnWayland(); }

// The window's client area as 0xRRGGBB pixels, row by row.
std::vector<uint32_t> WindowPixels(SDL_Window* window, int& width, int& height) {
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  std::vector<uint32_t> pixels;
  width = height = 0;
  if (shown == nullptr) return pixels;
  width = shown->w;
  height = shown->h;
  pixels.resize(static_cast<size_t>(width) * height);
  SDL_LockSurface(shown);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch +
                              x * shown->format->BytesPerPixel,
                  std::min<int>(4, shown->format->BytesPerPixel));
      uint8_t r, g, b;
      SDL_GetRGB(pixel, shown->format, &r, &g, &b);
      pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(r) << 16 | g << 8 | b;
    }
  }
  SDL_UnlockSurface(shown);
  return pixels;
}

uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = WindowPixels(window, width, height);
  return x >= 0 && x < width && y >= 0 && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0;
}

TEST_F(WindowedDeviceTest, SoftwareDeviceShowsItsBackBufferAndDrawsOnWithoutTheWindow) {
  // Made ready for OpenGL, as the game's window is.
  window = SDL_CreateWindow("nakrulen test", 0, 0, 960, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (window == nullptr) window = SDL_CreateWindow("nakrulen test", 0, 0, 960, 720, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  platform::sdl::SdlDevice* device = CreateWindowed(window, false);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->software());
  DrawQuarter(device, 0xFFFF8000u);
  // The 640 x 480 back buffer fills the 960 x 720 client area: the quarter is 480 x 360.
  if (WindowSurfaceReadable()) {
    EXPECT_EQ(WindowPixel(window, 10, 10), 0xFF8000u);
    EXPECT_EQ(WindowPixel(window, 470, 350), 0xFF8000u);
    EXPECT_EQ(WindowPixel(window, 490, 370), 0x000000u);
  }
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device->ReadPixels(pixels));
  EXPECT_EQ(pixels[100 * 640 + 100], 0xFFFF8000u);

  // The window going away first: the device draws on, shows nothing, and is released.
  platform::sdl::DetachDevicesFromWindow(window);
  DrawQuarter(device, 0xFF00FF00u);
  ASSERT_TRUE(device->ReadPixels(pixels));
  EXPECT_EQ(pixels[100 * 640 + 100], 0xFF00FF00u);
  device->Release();
}

TEST_F(WindowedDeviceTest, SoftwareDeviceShowsABackBufferOfAnySizeAndTellsTheWindow) {
  window = SDL_CreateWindow("nakrulen test", 0, 0, 960, 720, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  platform::sdl::SdlDevice* device = platform::sdl::SdlDevice::CreateWindowed(
      window, false, 320, 240, platform::sdl::RendererChoice::Automatic);
  ASSERT_NE(device, nullptr);
  // The cursor maps through the picture the window shows: this device's.
  EXPECT_EQ(platform::sdl::WindowLayout(window), platform::sdl::LayoutFor(960, 720, 320, 240, false));
  const platform::Rect quarter{0, 0, 160, 120};
  device->Clear(0, nullptr, ClearTarget, 0xFF000000u, 1.0f, 0);
  device->Clear(1, &quarter, ClearTarget, 0xFFFF8000u, 1.0f, 0);
  ASSERT_EQ(device->Present(), 0);
  // The 320 x 240 back buffer fills the 960 x 720 client area: the quarter is 480 x 360.
  if (WindowSurfaceReadable()) {
    EXPECT_EQ(WindowPixel(window, 10, 10), 0xFF8000u);
    EXPECT_EQ(WindowPixel(window, 470, 350), 0xFF8000u);
    EXPECT_EQ(WindowPixel(window, 490, 370), 0x000000u);
    EXPECT_EQ(WindowPixel(window, 950, 710), 0x000000u);
  }
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device->ReadPixels(pixels));
  EXPECT_EQ(pixels.size(), 320u * 240u);
  device->Release();
}

// A back buffer of distinct neighbours: a texture of noise drawn over it texel for pixel.
void DrawNoise(platform::sdl::SdlDevice* device, Texture* noise) {
  device->Clear(0, nullptr, ClearTarget, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(device->BeginScene(), 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  device->SetTexture(0, noise);
  device->SetVertexShader(0x1C4);
  const TransformedVertex tl{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0, 0}, tr{640, 0, 0, 1, 0xFFFFFFFFu, 0, 1, 0},
      br{640, 480, 0, 1, 0xFFFFFFFFu, 0, 1, 1}, bl{0, 480, 0, 1, 0xFFFFFFFFu, 0, 0, 1};
  const TransformedVertex quad[6] = {tl, tr, br, tl, br, bl};
  EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 32), 0);
  device->SetTexture(0, nullptr);
  device->EndScene();
}

// A texture of noise, the back buffer's size, in a file of the scratch folder.
std::string NoiseFile(const testsupport::ScratchDir& scratch) {
  std::vector<uint32_t> noise(640 * 480);
  uint32_t seed = 16;
  for (uint32_t& texel : noise) texel = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
  const std::string file = scratch.File("noise.bmp");
  EXPECT_TRUE(platform::SaveBmp24(file.c_str(), noise, 640, 480));
  return file;
}

// What the window shows of the back buffer `back` (0xRRGGBB pixels, width x height) with
// the picture at p: black around it; a whole-number enlargement shows each back-buffer
// pixel as a block of its colour; the smooth step keeps each one's colour at its centre
// and softens every edge, so that there many pixels are mixes, like none of the four
// back-buffer pixels around them (about 70 % of them at 1440 x 1080; none with nearest
// sampling).
void ExpectPicture(const std::vector<uint32_t>& shown, int width, int height,
                   const std::vector<uint32_t>& back, const SDL_Rect& p) {
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inPicture = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
      if (!inPicture) wrong += shown[static_cast<size_t>(y) * width + x] != 0;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels around the picture that are not black";
  auto backAt = [&](int x, int y) { return back[static_cast<size_t>(y) * 640 + x] & 0xFFFFFFu; };
  const int n = p.w / 640;
  const bool whole = p.w == 640 * n && p.h == 480 * n;
  wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t expected = backAt(x, y);
      if (whole) {
        for (int dy = 0; dy < n; ++dy)
          for (int dx = 0; dx < n; ++dx)
            wrong += shown[static_cast<size_t>(p.y + y * n + dy) * width + p.x + x * n + dx] != expected;
      } else {
        const int cx = p.x + static_cast<int>((x + 0.5) * p.w / 640);
        const int cy = p.y + static_cast<int>((y + 0.5) * p.h / 480);
        wrong += shown[static_cast<size_t>(cy) * width + cx] != expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "picture pixels that are not the back buffer's";
  if (whole) return;
  int mixed = 0;
  for (int y = 0; y < p.h; ++y) {
    const double sy = std::clamp((y + 0.5) * 480 / p.h - 0.5, 0.0, 479.0);
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, 479);
    for (int x = 0; x < p.w; ++x) {
      const double sx = std::clamp((x + 0.5) * 640 / p.w - 0.5, 0.0, 639.0);
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, 639);
      const uint32_t pixel = shown[static_cast<size_t>(p.y + y) * width + p.x + x];
      mixed += pixel != backAt(x0, y0) && pixel != backAt(x1, y0) && pixel != backAt(x0, y1) &&
               pixel != backAt(x1, y1);
    }
  }
  EXPECT_GT(mixed, p.w * p.h / 3) << "too few pixels mixed: edges left hard";
}

// Client areas in the order the F key and the scale make them, with the picture's place
// as large as fits and with whole-number enlargements only.
struct PresentCase {
  int width, height;
  SDL_Rect picture, wholePicture;
};
constexpr PresentCase kPresentCases[] = {
    {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},         // --scale 2: 2 x 2 blocks
    {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},  // full screen, wide desktop
    {1280, 1024, {0, 32, 1280, 960}, {0, 32, 1280, 960}},      // full screen, taller one
    {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},            // the window: pixel for pixel
    {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},  // again, after a reset
};

// A device on the window presents a frame of noise in each client area of kPresentCases, as
// large as fits and then, in the same client area, with whole-number enlargements only (so
// that the bars of the one are the picture of the other just before); readWindow gives what
// the window shows.
template <typename ReadWindow>
void ExpectEveryLayoutShown(SDL_Window* window, bool accelerated, ReadWindow readWindow) {
  const testsupport::ScratchDir scratch;
  const std::string noiseFile = NoiseFile(scratch);
  platform::sdl::SdlDevice* device = CreateWindowed(window, accelerated);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->software(), !accelerated);
  Texture* texture = nullptr;
  ASSERT_EQ(platform::sdl::CreateTextureFromFile(device, noiseFile.c_str(), 0, &texture), 0);
  // A frame first where the device was made, as the game shows one before any F: Mesa's
  // software GL takes the window's size when its context is made current and again after
  // each frame it shows, so a first frame after a resize would still be drawn at the old
  // size.
  DrawNoise(device, texture);
  EXPECT_EQ(device->Present(), 0);
  for (const PresentCase& c : kPresentCases) {
    SDL_SetWindowSize(window, c.width, c.height);
    SDL_PumpEvents();
    if (&c == &kPresentCases[std::size(kPresentCases) - 1]) {
      ASSERT_EQ(device->Reset(GameBackBuffer()), 0);
    }
    for (bool wholeNumbersOnly : {false, true}) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                   (wholeNumbersOnly ? ", whole numbers only" : ""));
      platform::sdl::SetWholeNumbersOnly(window, wholeNumbersOnly);
      DrawNoise(device, texture);
      EXPECT_EQ(device->Present(), 0);
      std::vector<uint32_t> back;
      ASSERT_TRUE(device->ReadPixels(back));
      int width = 0, height = 0;
      const std::vector<uint32_t> shown = readWindow(width, height);
      ASSERT_EQ(width, c.width);
      ASSERT_EQ(height, c.height);
      ExpectPicture(shown, width, height, back, wholeNumbersOnly ? c.wholePicture : c.picture);
    }
  }
  platform::sdl::SetWholeNumbersOnly(window, false);
  texture->Release();
  device->Release();
}

TEST_F(WindowedDeviceTest, SoftwareDeviceShowsItsBackBufferLargerWithItsShapeKept) {
  if (!WindowSurfaceReadable()) GTEST_SKIP() << "no window surface to read here";
  window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (window == nullptr) window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  ExpectEveryLayoutShown(window, false, [&](int& width, int& height) {
    return WindowPixels(window, width, height);
  });
}

TEST_F(WindowedDeviceTest, SoftwareDeviceBlackensTheBarsOfEveryNewWindowSurface) {
  if (!WindowSurfaceReadable()) GTEST_SKIP() << "no window surface here";
  window = SDL_CreateWindow("nakrulen test", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  platform::sdl::SdlDevice* device = CreateWindowed(window, false);
  ASSERT_NE(device, nullptr);
  DrawQuarter(device, 0xFFFF8000u);
  // Another size and back before the next frame: SDL makes the window's surface anew, most
  // likely where the last one was, and what its pixels hold is anybody's guess (white here).
  SDL_SetWindowSize(window, 1280, 1024);
  SDL_SetWindowSize(window, 1920, 1080);
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 255, 255));
  DrawQuarter(device, 0xFFFF8000u);
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = WindowPixels(window, width, height);
  ASSERT_EQ(width, 1920);
  ASSERT_EQ(height, 1080);
  int notBlack = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x < 240 || x >= 1680) notBlack += pixels[static_cast<size_t>(y) * width + x] != 0;
    }
  }
  EXPECT_EQ(notBlack, 0) << "pixels of the bars that are not black";
  EXPECT_EQ(pixels[10 * 1920 + 250], 0xFF8000u);
  device->Release();
}

// The software device sends the window only what changed. Between presents the window's
// surface is painted a colour the device does not draw: after a frame that changed a few
// rows, only the picture's rows that show them are written again, as the whole present that
// an exposure brings writes them; after a frame like the last, nothing is. In the window's
// own size and full screen, scaled.
TEST_F(WindowedDeviceTest, SoftwareDeviceWritesOnlyTheRowsThatChanged) {
  if (!WindowSurfaceReadable()) GTEST_SKIP() << "no window surface here: a texture shows all of each frame";
  const testsupport::ScratchDir scratch;
  const std::string noiseFile = NoiseFile(scratch);
  const std::pair<int, int> sizes[] = {{640, 480}, {1920, 1080}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    window = SDL_CreateWindow("nakrulen test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    platform::sdl::SdlDevice* device = CreateWindowed(window, false);
    ASSERT_NE(device, nullptr);
    Texture* texture = nullptr;
    ASSERT_EQ(platform::sdl::CreateTextureFromFile(device, noiseFile.c_str(), 0, &texture), 0);
    const platform::sdl::PresentLayout layout = platform::sdl::WindowLayout(window);
    auto present = [&](bool bar) {
      DrawNoise(device, texture);
      if (bar) {  // back-buffer rows 100 to 139 changed
        const platform::Rect rows{0, 100, 640, 140};
        device->Clear(1, &rows, ClearTarget, 0xFF2040C0u, 1.0f, 0);
      }
      ASSERT_EQ(device->Present(), 0);
    };
    auto paint = [&] {
      SDL_Surface* shown = SDL_GetWindowSurface(window);
      SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 0, 255));
    };
    // The window's rows, by the pixel in the middle of the picture: written or still painted.
    auto written = [&](std::vector<uint32_t>& pixels) {
      int w = 0, h = 0;
      pixels = WindowPixels(window, w, h);
      std::vector<bool> rows(static_cast<size_t>(h));
      for (int y = 0; y < h; ++y)
        rows[static_cast<size_t>(y)] = pixels[static_cast<size_t>(y) * w + layout.x + layout.width / 2] != 0xFF00FFu;
      return rows;
    };
    present(false);
    paint();
    present(true);
    std::vector<uint32_t> partial, whole;
    const std::vector<bool> rows = written(partial);
    const double scale = layout.height / 480.0;
    for (int y = 0; y < height; ++y) {
      const double back = (y - layout.y) / scale;  // the back-buffer row it shows
      const bool shown = rows[static_cast<size_t>(y)];
      if (back < 99 || back >= 141) {
        EXPECT_FALSE(shown) << "row " << y;
      } else if (back >= 101 && back < 139) {
        EXPECT_TRUE(shown) << "row " << y;
      }
    }
    platform::sdl::NotifyWindowExposed(window);
    ASSERT_EQ(device->Present(), 0);  // nothing drawn since: still all of it after an exposure
    for (bool row : written(whole)) ASSERT_TRUE(row);
    for (int y = 0; y < height; ++y) {
      if (!rows[static_cast<size_t>(y)]) continue;
      for (int x = layout.x; x < layout.x + layout.width; ++x)
        ASSERT_EQ(partial[static_cast<size_t>(y) * width + x], whole[static_cast<size_t>(y) * width + x]) << x << ", " << y;
    }
    paint();
    present(true);  // the very frame again
    for (bool row : written(partial)) ASSERT_FALSE(row);
    texture->Release();
    device->Release();
    SDL_DestroyWindow(window);
    window = nullptr;
  }
}

// NAKRULEN_RENDERER set for the life of a test, put back afterwards.
class RendererSetting {
 public:
  explicit RendererSetting(const char* value) {
    if (const char* old = std::getenv("NAKRULEN_RENDERER")) saved_ = old;
    if (value != nullptr) setenv("NAKRULEN_RENDERER", value, 1);
    else unsetenv("NAKRULEN_RENDERER");
  }
  ~RendererSetting() {
    if (saved_.empty()) unsetenv("NAKRULEN_RENDERER");
    else setenv("NAKRULEN_RENDERER", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
};

// Whether this machine's accelerated renderer is a GL that draws on the CPU (Mesa's
// llvmpipe under Xvfb); empty when there is no accelerated renderer at all.
std::optional<bool> AcceleratedIsSoftwareGl(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) return std::nullopt;
  const bool software = platform::sdl::DrawsWithSoftwareGl(renderer);
  SDL_DestroyRenderer(renderer);
  return software;
}

TEST_F(WindowedDeviceTest, AcceleratedDeviceWhereThereIsOne) {
  const RendererSetting keepGl("gl");
  window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (window == nullptr) window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  platform::sdl::SdlDevice* device = CreateWindowed(window, true);
  if (device == nullptr) GTEST_SKIP() << "no accelerated renderer here";
  EXPECT_FALSE(device->software());
  DrawQuarter(device, 0xFF0080FFu);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(device->ReadPixels(pixels));
  EXPECT_EQ(pixels[100 * 640 + 100], 0xFF0080FFu);
  EXPECT_EQ(pixels[400 * 640 + 500], 0xFF000000u);
  device->Release();
}

// The window surface taken away for the life of a test, given back afterwards.
class WindowSurfaceMissing {
 public:
  explicit WindowSurfaceMissing(bool missing) { platform::sdl::SetWindowSurfaceMissingForTesting(missing); }
  ~WindowSurfaceMissing() { platform::sdl::SetWindowSurfaceMissingForTesting(false); }
};

TEST_F(WindowedDeviceTest, AcceleratedDeviceDrawsOnTheCpuWhereItsGlDoes) {
  window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (window == nullptr) window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  const std::optional<bool> softwareGl = AcceleratedIsSoftwareGl(window);
  struct Case {
    const char* setting;
    bool surfaceMissing;  // as where the video driver has no framebuffer of its own
    bool needsAccelerated;
    bool made;
    bool software;  // the device draws with our own rasteriser
  };
  const Case cases[] = {
      {"software", false, false, true, true},
      {"gl", false, true, true, false},
      {nullptr, false, true, true, softwareGl.value_or(false)},
      {"vulkan", false, true, true, softwareGl.value_or(false)},  // unknown: as if unset
      // Without a window surface our own rasteriser shows its frames through a texture.
      {nullptr, true, true, true, softwareGl.value_or(false)},
      {"software", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting != nullptr ? c.setting : "(unset)") +
                 (c.surfaceMissing ? ", no window surface" : ""));
    if (c.needsAccelerated && !softwareGl.has_value()) continue;
    const RendererSetting setting(c.setting);
    const WindowSurfaceMissing missing(c.surfaceMissing);
    platform::sdl::SdlDevice* device = CreateWindowed(window, true);
    ASSERT_EQ(device != nullptr, c.made);
    if (device == nullptr) continue;
    EXPECT_EQ(device->software(), c.software);
    DrawQuarter(device, 0xFF0080FFu);
    EXPECT_EQ(device->Present(), 0);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(device->ReadPixels(pixels));
    EXPECT_EQ(pixels[100 * 640 + 100], 0xFF0080FFu);
    if (c.software && !c.surfaceMissing && WindowSurfaceReadable()) {
      EXPECT_EQ(WindowPixel(window, 100, 100), 0x0080FFu);  // shown by the device itself
    }
    device->Release();
  }
}

// On a 1920 x 1080 display of their own (CTest's "wide" Xvfb), so that a full-screen window
// lies wholly on the screen, where the X server keeps its pixels.
class WideWindowedDeviceTest : public WindowedDeviceTest {};

TEST_F(WideWindowedDeviceTest, AcceleratedDeviceShowsItsBackBufferLargerWithItsShapeKept) {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w < 1920 || desktop.h < 1080)
    SKIP_OR_FAIL_WITHOUT("no display of 1920 x 1080 or more");
  const RendererSetting keepGl("gl");
  // Shown: the X server holds the pixels of mapped windows only.
  window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
  ASSERT_NE(window, nullptr);
  if (!AcceleratedIsSoftwareGl(window).has_value()) GTEST_SKIP() << "no accelerated renderer here";
  ExpectEveryLayoutShown(window, true, [&](int& width, int& height) {
    return XWindowPixels(window, width, height);
  });
}

TEST_F(WideWindowedDeviceTest, SoftwareDeviceWithoutAWindowSurfaceShowsItsPictureThroughATexture) {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w < 1920 || desktop.h < 1080)
    SKIP_OR_FAIL_WITHOUT("no display of 1920 x 1080 or more");
  if (platform::sdl::OnWayland()) GTEST_SKIP() << "no X server to read the window from";
  // As where the video driver has no framebuffer of its own: the same picture as the window
  // surface would show, pixel for pixel, drawn by a renderer of the window.
  const WindowSurfaceMissing missing(true);
  window = SDL_CreateWindow("nakrulen test", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
  ASSERT_NE(window, nullptr);
  ExpectEveryLayoutShown(window, false, [&](int& width, int& height) {
    return XWindowPixels(window, width, height);
  });
}

TEST(RendererChoice, IsWhatTheVariableTheProgramNamesSays) {
  constexpr char kVariable[] = "PLATFORM_TEST_RENDERER";
  const std::pair<const char*, platform::sdl::RendererChoice> cases[] = {
      {nullptr, platform::sdl::RendererChoice::Automatic},
      {"", platform::sdl::RendererChoice::Automatic},
      {"gl", platform::sdl::RendererChoice::Gl},
      {"software", platform::sdl::RendererChoice::Software},
      {"vulkan", platform::sdl::RendererChoice::Automatic},  // neither: said, and ignored
  };
  for (const auto& [value, choice] : cases) {
    SCOPED_TRACE(value != nullptr ? value : "(unset)");
    if (value != nullptr) setenv(kVariable, value, 1);
    else unsetenv(kVariable);
    EXPECT_EQ(platform::sdl::ChosenRenderer(kVariable), choice);
    EXPECT_EQ(platform::sdl::ChosenRenderer(""), platform::sdl::RendererChoice::Automatic)
        << "a program that names no variable";
  }
  unsetenv(kVariable);
}

TEST(SoftwareGlRenderer, KnownByItsName) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& [name, software] : cases) {
    SCOPED_TRACE(name != nullptr ? name : "(null)");
    EXPECT_EQ(platform::sdl::IsSoftwareGlRenderer(name), software);
  }
}

}  // namespace
}  // namespace gfxsdl
