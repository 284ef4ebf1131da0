// SPDX-License-Identifier: MIT
// A memory platform with a render device, the three fonts, the keyboard and one sound slot,
// and helpers that run one frame and read back what it drew in logical coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "game/object_pool.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"
#include "tests/support/game_globals.h"
#include "tests/support/sound_format.h"

// One quad of the frame, as the caller of the quad renderer asked for it (logical field).
struct LogicalQuad {
  float x, y, w, h;
  int srcX, srcY, srcW, srcH;
  uint32_t color;
  bool additive;
  bool textured;

  int alpha() const { return static_cast<int>(color >> 24); }
  bool IsFill() const { return srcX == 20 && srcY == 144 && srcW == 1 && srcH == 1; }
};

struct FrameDraw {
  bool isText;
  LogicalQuad quad;
  platform::memory::TextDraw text;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    platform::Install(mem.Services());
    ASSERT_TRUE(CreateRenderDevice());
    // The sheet's size, as loading sets it whether or not the file is there.
    textureSlots[0].width = 256;
    textureSlots[0].height = 256;
    CreateFonts();
    ASSERT_TRUE(InitInput());
    ASSERT_TRUE(InitSound());
    const platform::sound::WaveFormat format = TinyPcmFormat();
    ASSERT_TRUE(CreateSlotBuffer(0, 64, format));
  }

  void TearDown() override {
    ReleaseSounds();
    ReleaseInput();
    ReleaseRenderDevice();
    platform::Uninstall();
    ResetGameGlobals();
  }

  // Polls the keyboard and runs one frame of `scene` between BeginFrame and EndFrame;
  // returns what the frame drew.
  template <typename Scene>
  std::vector<FrameDraw> Frame(Scene scene) {
    PollInput(0, 0);
    EXPECT_TRUE(BeginFrame());
    scene();
    std::vector<FrameDraw> draws = Drawn();
    EndFrame();
    PresentFrame();
    return draws;
  }

  std::vector<FrameDraw> Tick() {
    return Frame([] { SceneTick(); });
  }

  std::vector<FrameDraw> Drawn() const {
    std::vector<FrameDraw> out;
    for (const platform::memory::DrawRecord& record : mem.graphics.Draws()) {
      FrameDraw draw{};
      if (record.kind == platform::memory::DrawKind::Text) {
        draw.isText = true;
        draw.text = record.text;
      } else {
        const auto& v = record.quad.v;
        LogicalQuad& q = draw.quad;
        q.x = v[0].x / 2;
        q.y = v[0].y / 2;
        q.w = (v[2].x - v[0].x) / 2;
        q.h = (v[2].y - v[0].y) / 2;
        q.srcX = static_cast<int>(std::lround(v[0].u * 256));
        q.srcY = static_cast<int>(std::lround(v[0].v * 256));
        q.srcW = static_cast<int>(std::lround((v[2].u - v[0].u) * 256));
        q.srcH = static_cast<int>(std::lround((v[2].v - v[0].v) * 256));
        q.color = v[0].diffuse;
        q.additive = record.quad.srcBlend == platform::gfx::BlendOne &&
                     record.quad.destBlend == platform::gfx::BlendOne;
        q.textured = record.quad.texture >= 0;
      }
      out.push_back(draw);
    }
    return out;
  }

  void Hold(uint8_t code, bool held) { mem.input.SetKey(code, held); }

  int Plays() const { return static_cast<int>(mem.sound.Plays().size()); }

  platform::memory::MemoryPlatform mem;
};

inline std::vector<LogicalQuad> Quads(const std::vector<FrameDraw>& draws) {
  std::vector<LogicalQuad> out;
  for (const FrameDraw& d : draws)
    if (!d.isText) out.push_back(d.quad);
  return out;
}

inline std::vector<platform::memory::TextDraw> Texts(const std::vector<FrameDraw>& draws) {
  std::vector<platform::memory::TextDraw> out;
  for (const FrameDraw& d : draws)
    if (d.isText) out.push_back(d.text);
  return out;
}

// The full-screen fade rectangle of FadeStep (twice the field).
inline bool IsFadeRect(const LogicalQuad& q) {
  return q.IsFill() && q.x == 0 && q.y == 0 && q.w == 640 && q.h == 480;
}
