// SPDX-License-Identifier: MIT
// A memory platform with a render device and sound slots 0 to 4, an empty pool, neutral
// input, and helpers that run one pool step and read back what it drew and sounded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/sound.h"
#include "game/behaviours.h"
#include "game/collision.h"
#include "game/object_pool.h"
#include "game/random.h"
#include "gfx/render_device.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"
#include "tests/support/sound_format.h"

// One quad as DrawObjects handed it to the quad renderer, in the logical field.
struct Sprite {
  float left, top;      // the unrotated quad's top-left corner
  float width, height;  // srcW x scaleX, srcH x scaleY
  float centreX, centreY;
  int srcX, srcY, srcW, srcH;
  uint32_t color;
  bool additive;

  int alpha() const { return static_cast<int>(color >> 24); }
};

// A kind without behaviour: the pool's own work, seen without any behaviour's.
constexpr int32_t InertKind = 77;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    rng::srand(1);
    platform::Install(mem.Services());
    ASSERT_TRUE(CreateRenderDevice());
    textureSlots[0].width = 256;
    textureSlots[0].height = 256;
    ASSERT_TRUE(InitSound());
    const platform::sound::WaveFormat format = TinyPcmFormat();
    // Buffers are numbered in creation order, so buffer n is sound slot n.
    for (int32_t slot = 0; slot < 5; ++slot) ASSERT_TRUE(CreateSlotBuffer(slot, 64, format));
    InputState.previous.direction = 5;
    InputState.current.direction = 5;
    InputState.pressed.direction = 5;
  }

  void TearDown() override {
    ReleaseSounds();
    ReleaseRenderDevice();
    platform::Uninstall();
    ResetGameGlobals();
  }

  // One step of the pool inside a frame: every behaviour once, then the sorted drawing.
  // The press edges live for this step only, as after a poll.
  std::vector<Sprite> Step() {
    EXPECT_TRUE(BeginFrame());
    UpdateObjects();
    DrawObjects();
    std::vector<Sprite> sprites = Drawn();
    EndFrame();
    PresentFrame();
    InputState.pressed.buttonA = 0;
    InputState.pressed.buttonB = 0;
    return sprites;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  std::vector<Sprite> Drawn() const {
    std::vector<Sprite> out;
    for (const platform::memory::DrawRecord& record : mem.graphics.Draws()) {
      if (record.kind != platform::memory::DrawKind::Quad) continue;
      const auto& v = record.quad.v;  // top-left, top-right, bottom-right, ..., bottom-left
      Sprite s{};
      s.width = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y) / 2;
      s.height = std::hypot(v[5].x - v[0].x, v[5].y - v[0].y) / 2;
      s.centreX = (v[0].x + v[2].x) / 4;
      s.centreY = (v[0].y + v[2].y) / 4;
      s.left = s.centreX - s.width / 2;
      s.top = s.centreY - s.height / 2;
      s.srcX = static_cast<int>(std::lround(v[0].u * 256));
      s.srcY = static_cast<int>(std::lround(v[0].v * 256));
      s.srcW = static_cast<int>(std::lround((v[2].u - v[0].u) * 256));
      s.srcH = static_cast<int>(std::lround((v[2].v - v[0].v) * 256));
      s.color = v[0].diffuse;
      s.additive = record.quad.srcBlend == platform::gfx::BlendOne &&
                   record.quad.destBlend == platform::gfx::BlendOne;
      out.push_back(s);
    }
    return out;
  }

  // The sound slots played since the last call, in order.
  std::vector<int> TakeSounds() {
    std::vector<int> slots;
    for (const platform::memory::PlayRecord& play : mem.sound.Plays())
      slots.push_back(play.bufferId);
    mem.sound.ClearPlays();
    return slots;
  }

  static GameObject& Slot(int32_t index) { return ObjectPool.slots[index]; }

  static int CountActive(int32_t kind) {
    int n = 0;
    for (const GameObject& o : ObjectPool.slots) n += o.active && o.kind == kind;
    return n;
  }

  // The submarine in slot 0, as a game starts it.
  static void LaunchSubmarine(float x = 0.0f, float y = -120.0f) {
    ResetObjectPool();
    SpawnObject(x, y, 0.0f, Submarine, 1, 0, 0.0f);
  }

  platform::memory::MemoryPlatform mem;
};
