// SPDX-License-Identifier: MIT
// Frames drawn through the game's quad renderer and text by the software device (the
// offscreen 640 x 480 device the replay tool's screenshots use), from the clear to the
// present: a busy moment of play made up here (the backdrop, 100 sprites of the sheet's own
// sizes, the health bar and the game-over texts), and three frames of the game's own
// scenes, the title with its prompt, play with all 1024 objects of the pool in sight, and
// the game-over screen; and a frame shown larger, as the software devices present it in
// full screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/object_pool.h"
#include "game/random.h"
#include "gfx/quad_renderer.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/bmp_writer.h"
#include "platform/sdl/graphics/present_scaler.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"
#include "tests/game/long_game.h"

namespace {

using namespace platform::gfx;

// "ＭＳ ゴシック"
constexpr char kFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
// "　潜水艦撃沈！"
constexpr char kSunk[] = "\x81\x40\x90\xf8\x90\x85\x8a\xcd\x8c\x82\x92\xbe\x81\x49";
constexpr char kGameOver[] = "\x81\x40\x81\x40 GAMEOVER";  // "　　 GAMEOVER"
// "　倒したピラニア　12匹"
constexpr char kScore[] =
    "\x81\x40\x93\x7c\x82\xb5\x82\xbd\x83\x73\x83\x89\x83\x6a\x83\x41\x81\x40" "12\x95\x43";

// A stand-in sheet when res/image.bmp is not at hand: pictures at the game's rectangles,
// opaque black around them.
std::string GeneratedSheet() {
  std::vector<uint32_t> sheet(256 * 256, 0xFF000000u);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if ((x % 32) > 2 && (x % 32) < 29 && (y % 16) > 1 && (y % 16) < 14)
        sheet[y * 256 + x] = 0xFF000000u | static_cast<uint32_t>(x) << 16 |
                             static_cast<uint32_t>(y) << 8 | 0x80u;
  sheet[144 * 256 + 20] = 0xFFFFFFFFu;
  const std::string file = "/tmp/nakrulen-bench-sheet.bmp";
  platform::SaveBmp24(file.c_str(), sheet, 256, 256);
  return file;
}

struct SoftwareFrame {
  Direct3D* d3d = nullptr;
  bool ready = false;

  SoftwareFrame() {
    d3d = platform::sdl::CreateOffscreenDirect3D();
    PresentParameters parameters;
    parameters.backBufferWidth = 640;
    parameters.backBufferHeight = 480;
    parameters.windowed = true;
    if (d3d->CreateDevice(0, DeviceType::Reference, 0, create::SoftwareVertexProcessing,
                          parameters, &renderDevice) < 0) {
      return;
    }
    std::FILE* probe = std::fopen("res/image.bmp", "rb");
    const std::string sheet = probe != nullptr ? "res/image.bmp" : GeneratedSheet();
    if (probe != nullptr) std::fclose(probe);
    textureSlots[0] = {nullptr, 256, 256};
    if (platform::sdl::CreateTextureFromFile(renderDevice, sheet.c_str(), 0xFF000000u,
                                             &textureSlots[0].texture) < 0) {
      return;
    }
    // The game's three fonts, described as CreateFonts describes them.
    const int32_t heights[FontCount] = {12, 32, 48};
    for (int i = 0; i < FontCount; ++i) {
      FontDescription description;
      description.height = heights[i];
      description.charSet = 128;
      description.quality = 4;
      std::memcpy(description.faceName, kFace, sizeof kFace);
      const platform::FontHandle handle = platform::sdl::CreateGdiFont(description);
      platform::sdl::CreateFont(renderDevice, handle, &fonts[i]);
      platform::sdl::DeleteGdiFont(handle);
    }
    ready = true;
  }

  ~SoftwareFrame() {
    ReleaseFonts();
    if (textureSlots[0].texture != nullptr) textureSlots[0].texture->Release();
    textureSlots[0] = {};
    if (renderDevice != nullptr) renderDevice->Release();
    renderDevice = nullptr;
    d3d->Release();
  }

  // Frame n of the moment: things that grow, fade and turn change from frame to frame.
  void Draw(int n) {
    renderDevice->Clear(0, nullptr, ClearTarget, 0, 1.0f, 0);
    renderDevice->BeginScene();
    const int scrollX = -100 - n % 32;
    auto column = [&](int i) { return static_cast<float>((i * 32 - scrollX) % 352 - 32); };

    // The back layer.
    FillRect(0, 0, 320, 16, 100, 150, 255, 255, false);
    FillRect(0, 16, 320, 192, 0, 50, 255, 255, false);
    for (int i = 0; i < 11; ++i)
      DrawQuad(column(i), 208, 1, 1, 0, 0, 255, 255, 255, 255, 32, 128, 32, 32, false, false);

    // 40 piranhas at scales 0.5 to 2, swimming (two frames), four of them dying.
    for (int i = 0; i < 40; ++i) {
      const float scale = 0.5f + 0.5f * static_cast<float>(i % 4);
      const int swim = ((n / 8 + i) % 2) * 32 + 1;
      const int facing = i % 2 ? 65 : 97;
      uint32_t color = 0xFFFFFFFFu;
      if (i % 10 == 9) {
        const uint32_t t = static_cast<uint32_t>(255 - (n * 5 + i) % 250);
        color = t << 24 | 0xFF0000u | t << 8 | t;
      }
      DrawQuadPacked(static_cast<float>((i * 37) % 300) - 10.3f + 0.25f * (n % 4),
                     static_cast<float>((i * 53) % 200) + 0.5f, scale, scale, 0, 0, color, swim,
                     facing, 30, 30, false, false);
    }
    // 20 torpedoes.
    for (int i = 0; i < 20; ++i)
      DrawQuadPacked(static_cast<float>((i * 61 + n * 3) % 320), static_cast<float>((i * 29) % 220),
                     1, 1, 0, 0, 0xFFFFFFFFu, (i % 2) * 32 + 192, ((n / 4 + i) % 4) * 16, 32, 16,
                     false, false);
    // 30 bubbles, rising, growing and fading.
    for (int i = 0; i < 30; ++i) {
      const int age = (n + i) % 32 + 1;
      const float scale = 1.0f + 0.02f * static_cast<float>(age);
      const uint32_t alpha = static_cast<uint32_t>(std::max(0, 120 - 4 * age));
      DrawQuadPacked(static_cast<float>((i * 41) % 310), static_cast<float>((i * 23) % 220 - age),
                     scale, scale, 0, 0, alpha << 24 | 0xFFFFFFu, 225, (age / 5) * 16 + 65, 14, 14,
                     false, false);
    }
    // 10 bursts, turned, additive, dimming and growing.
    for (int i = 0; i < 10; ++i) {
      const int t = (n + i * 2) % 25;
      const float scale = 1.0f + 0.05f * static_cast<float>(t + 1);
      const uint32_t color = 0xFF000000u | static_cast<uint32_t>(250 - 10 * t) << 16 |
                             static_cast<uint32_t>(100 - 4 * t) << 8 |
                             static_cast<uint32_t>(50 - 2 * t);
      DrawQuadPacked(static_cast<float>((i * 67) % 290), static_cast<float>((i * 31) % 200), scale,
                     scale, static_cast<float>((i * 7) % 63 + 1), 0, color, (t / 5) * 32 + 1, 209,
                     30, 30, true, false);
    }

    // The front layer: three copies of the surface strip per column.
    const int f = (n % 40) / 5;
    for (int i = 0; i < 11; ++i) {
      DrawQuad(column(i), 0, 1, 1, 0, 0, 255, 255, 255, 50, 32 * ((f + i) % 8), 176, 32, 32, false, false);
      DrawQuad(column(i), 1, 1, 1, 0, 0, 255, 255, 255, 150, 32 * ((f + i + 2) % 8), 176, 32, 32, false, false);
      DrawQuad(column(i), 2, 1, 1, 0, 0, 255, 255, 255, 50, 32 * ((f + i + 4) % 8), 176, 32, 32, false, false);
    }
    // The health bar.
    FillRect(32, 224, 255, 8, 0, 0, 0, 255, false);
    FillRect(32, 224, 170, 8, 255, 255, 0, 255, false);
    // The game-over texts.
    DrawText(72, 64, kSunk, 255, 0, 0, 255, 2);
    DrawText(72, 96, kGameOver, 255, 0, 0, 255, 2);
    DrawText(64, 160, kScore, 255, 255, 255, 255, 1);

    renderDevice->EndScene();
    renderDevice->Present();  // runs what the renderer has queued
  }
};

// The frames of the game's scenes, as its step draws them.
enum GameFrame { BusyMoment, TitlePrompt, FullPool, GameOverScreen };

void DrawSceneFrame(const std::function<void()>& scene) {
  renderDevice->Clear(0, nullptr, ClearTarget, 0, 1.0f, 0);
  renderDevice->BeginScene();
  scene();
  renderDevice->EndScene();
  renderDevice->Present();
}

// Play's drawing with the pool as a long game leaves it, all of it in sight, the view moving
// on by a pixel a frame as it follows the submarine (the play step without the moves: each
// object is listed to be drawn as the moves leave it).
void DrawFullPool(int32_t scrollX) {
  ObjectPool.scrollX = scrollX;
  for (GameObject& o : ObjectPool.slots) o.listed = o.visible ? 0 : 1;
  DrawBackdrop(false);
  DrawObjects();
  DrawBackdrop(true);
  FillRect(32, 224, 255, 8, 0, 0, 0, 255, 0);  // the health bar, full
  FillRect(32, 224, 255, 8, 0, 255, 0, 255, 0);
}

void BM_SoftwareFrame(benchmark::State& state) {
  SoftwareFrame frame;
  if (!frame.ready) {
    state.SkipWithError("no offscreen device or sprite sheet");
    return;
  }
  const GameFrame which = static_cast<GameFrame>(state.range(0));
  InputState = {};
  currentScene = which == TitlePrompt ? Title : Play;
  titleState = Prompt;
  titleCounter = 250;
  playState = GameOver;
  fadeLevel = 0;
  backdropCycle = 0;
  rng::srand(1);
  long_game::Build(1);
  UpdateObjects();  // one step's moves: the pool as a step leaves it
  std::snprintf(scoreText, sizeof scoreText, "%s", kScore);
  // NAKRULEN_BENCH_FRAMES=DIR writes the first frames of each kind there, to compare the
  // pictures of two builds.
  const char* frames = std::getenv("NAKRULEN_BENCH_FRAMES");
  const int32_t scrollX = ObjectPool.scrollX;
  int n = 0;
  for (auto _ : state) {
    switch (which) {
      case BusyMoment:
        frame.Draw(n);
        break;
      case FullPool:
        DrawSceneFrame([&] { DrawFullPool(scrollX + n % 64); });
        break;
      default:
        DrawSceneFrame(SceneTick);
        break;
    }
    if (frames != nullptr && n < 3) {
      state.PauseTiming();
      std::vector<uint32_t> pixels;
      platform::sdl::ReadBackBuffer(renderDevice, pixels);
      const std::string file = std::string(frames) + "/frame" + std::to_string(which) + "-" +
                               std::to_string(n) + ".bmp";
      platform::SaveBmp24(file.c_str(), pixels, 640, 480);
      state.ResumeTiming();
    }
    ++n;
  }
  const char* const names[] = {"busy moment", "title", "full pool", "game over"};
  state.SetLabel(names[which]);
}
BENCHMARK(BM_SoftwareFrame)
    ->Arg(BusyMoment)
    ->Arg(TitlePrompt)
    ->Arg(FullPool)
    ->Arg(GameOverScreen)
    ->Unit(benchmark::kMillisecond);

// The software devices' present into a client area larger than the back buffer: a busy
// frame's 640 x 480 pixels shown as large as fits, sharply (the whole-number enlargement
// and the smooth last step), into a 32-bit window surface of the given size. With a third
// argument of 1, whole-number enlargements only.
void BM_PresentScaled(benchmark::State& state) {
  SoftwareFrame frame;
  if (!frame.ready) {
    state.SkipWithError("no offscreen device or sprite sheet");
    return;
  }
  frame.Draw(0);
  std::vector<uint32_t> backBuffer;
  platform::sdl::ReadBackBuffer(renderDevice, backBuffer);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const platform::sdl::PresentLayout layout =
      platform::sdl::LayoutFor(width, height, 640, 480, state.range(2) != 0);
  std::vector<uint32_t> window(static_cast<size_t>(width) * height);
  platform::sdl::PresentScaler scaler;
  for (auto _ : state) {
    scaler.Scale(backBuffer.data(), 640, &window[static_cast<size_t>(layout.y) * width + layout.x],
                 width, layout);
    benchmark::DoNotOptimize(window.data());
  }
  state.SetLabel(std::to_string(layout.width) + "x" + std::to_string(layout.height) + " picture");
}
BENCHMARK(BM_PresentScaled)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({1280, 960, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
