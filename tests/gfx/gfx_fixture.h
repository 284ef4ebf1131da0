// SPDX-License-Identifier: MIT
// A memory platform with a render device and the sprite sheet slot filled, for the quad
// renderer and text tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/quad_renderer.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "platform/bmp_writer.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"
#include "tests/support/scratch_dir.h"

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    platform::Install(mem.Services());
    ASSERT_TRUE(CreateRenderDevice());
    // A 256 x 256 sheet file, loaded the way the game loads its own.
    const std::string sheet = scratch.File("sheet.bmp");
    std::vector<uint32_t> pixels(256 * 256, 0xFF336699u);
    ASSERT_TRUE(platform::SaveBmp24(sheet.c_str(), pixels, 256, 256));
    LoadTexture(sheet.c_str(), 0);
    ASSERT_NE(textureSlots[0].texture, nullptr);
    ASSERT_TRUE(BeginFrame());
    mem.ClearLog();
  }

  void TearDown() override {
    EXPECT_TRUE(mem.Errors().empty());
    platform::Uninstall();
    ResetGameGlobals();
  }

  // The quads drawn since the frame began.
  std::vector<platform::memory::QuadDraw> Quads() const {
    std::vector<platform::memory::QuadDraw> quads;
    for (const auto& draw : mem.graphics.Draws())
      if (draw.kind == platform::memory::DrawKind::Quad) quads.push_back(draw.quad);
    return quads;
  }
  std::vector<platform::memory::TextDraw> Texts() const {
    std::vector<platform::memory::TextDraw> texts;
    for (const auto& draw : mem.graphics.Draws())
      if (draw.kind == platform::memory::DrawKind::Text) texts.push_back(draw.text);
    return texts;
  }

  platform::memory::MemoryPlatform mem;
  testsupport::ScratchDir scratch;
};
