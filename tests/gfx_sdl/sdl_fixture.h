// SPDX-License-Identifier: MIT
// The real game drawing code (render device start-up, quad renderer, text) over the SDL
// graphics layer's offscreen device: SDL's software renderer into a 640 x 480 surface, no
// window and no display. A small sprite sheet is written by the test itself, into a folder
// of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gfx/quad_renderer.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "platform/bmp_writer.h"
#include "platform/sdl/graphics/device.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/game_globals.h"
#include "tests/support/scratch_dir.h"

namespace gfxsdl {

// A platform of two services: the SDL layer's graphics (offscreen), and message boxes that
// are only noted. The drawing code uses no other service; reaching one ends the test.
class GraphicsOnlyPlatform final : public platform::DialogService {
 public:
  std::vector<std::string> messageBoxes;

  platform::Platform Services() {
    platform::Platform services;
    services.graphics = graphics_.get();
    services.dialogs = this;
    return services;
  }

  [[noreturn]] static void Unused(const char* what) {
    std::fprintf(stderr, "graphics test platform: %s is not available\n", what);
    std::abort();
  }
  intptr_t DialogBox(const platform::DialogTemplate&, platform::DialogProc) override { Unused("DialogBox"); }
  void EndDialog(platform::DialogHandle, intptr_t) override { Unused("EndDialog"); }
  void CheckDialogButton(platform::DialogHandle, int32_t, bool) override { Unused("CheckDialogButton"); }
  void MessageBox(const char* text, const char*) override { messageBoxes.push_back(text); }

 private:
  std::unique_ptr<platform::GraphicsService> graphics_ = platform::sdl::CreateOffscreenGraphics();
};

constexpr uint32_t Black = 0xFF000000u;

// Texel (x, y) of the 4 x 4 patch at the sheet's top-left: every texel its own colour.
inline uint32_t PatchTexel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(40 + 60 * x) << 16 |
         static_cast<uint32_t>(40 + 60 * y) << 8 | 0x90u;
}

// The test sheet, 256 x 256, opaque black (so transparent) wherever nothing is drawn:
//   (0, 0) 4 x 4     the patch of distinct colours
//   (8, 0) 8 x 8     a checker of opaque black and (200, 100, 40)
//   (0, 16) 30 x 30  a picture: colour from the texel's position, black border of 2 texels
//   (20, 144)        opaque white, the texel FillRect stretches
inline std::vector<uint32_t> TestSheet() {
  std::vector<uint32_t> sheet(256 * 256, Black);
  auto at = [&](int x, int y) -> uint32_t& { return sheet[static_cast<size_t>(y) * 256 + x]; };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) at(x, y) = PatchTexel(x, y);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) at(8 + x, y) = (x + y) % 2 ? 0xFFC86428u : Black;
  for (int y = 2; y < 28; ++y)
    for (int x = 2; x < 28; ++x)
      at(x, 16 + y) = 0xFF000000u | static_cast<uint32_t>(8 * x + 20) << 16 |
                      static_cast<uint32_t>(8 * y + 20) << 8 | static_cast<uint32_t>(255 - 4 * x);
  at(20, 144) = 0xFFFFFFFFu;
  return sheet;
}

struct Rgb {
  int r, g, b;
};
inline Rgb Split(uint32_t pixel) {
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}
inline int Difference(uint32_t a, uint32_t b) {
  const Rgb x = Split(a), y = Split(b);
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

class SdlGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    platform::sdl::SetQuadPathForTesting(platform::sdl::QuadPath::Automatic);
    platform::Install(system.Services());
    ASSERT_TRUE(CreateRenderDevice());  // the game's own start-up of the device
    ASSERT_TRUE(platform::SaveBmp24(sheetFile.c_str(), TestSheet(), 256, 256));
    LoadTexture(sheetFile.c_str(), 0);
    ASSERT_NE(textureSlots[0].texture, nullptr);
    CreateFonts();
  }

  void TearDown() override {
    platform::sdl::SetQuadPathForTesting(platform::sdl::QuadPath::Automatic);
    ReleaseRenderDevice();
    platform::Uninstall();
    ResetGameGlobals();
  }

  // One frame as the game runs it: cleared to black, begun, drawn, ended, presented.
  template <typename Draw>
  std::vector<uint32_t> Frame(Draw draw) {
    ClearFrame();
    EXPECT_TRUE(BeginFrame());
    draw();
    EndFrame();
    PresentFrame();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::sdl::ReadBackBuffer(renderDevice, pixels));
    return pixels;
  }

  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * 640 + x] & 0xFFFFFFu;
  }

  GraphicsOnlyPlatform system;
  testsupport::ScratchDir scratch;
  const std::string sheetFile = scratch.File("sheet.bmp");  // the test sheet, as loaded
};

}  // namespace gfxsdl
