// SPDX-License-Identifier: MIT
// Quads through SDL's software renderer: the pixels DrawQuad and FillRect leave in the back
// buffer, over every drawing path the device has.
#include <cmath>
#include <numbers>

#include "tests/gfx_sdl/sdl_fixture.h"

namespace gfxsdl {
namespace {

using platform::sdl::QuadPath;
using platform::sdl::SetQuadPathForTesting;

const QuadPath kPaths[] = {QuadPath::Automatic, QuadPath::Copy, QuadPath::Geometry};
const char* PathName(QuadPath path) {
  return path == QuadPath::Automatic ? "automatic" : path == QuadPath::Copy ? "copy" : "geometry";
}

using QuadPixelsTest = SdlGraphicsTest;

TEST_F(QuadPixelsTest, EachTexelShowsAsTwoByTwoPixelsInPlace) {
  for (QuadPath path : kPaths) {
    SCOPED_TRACE(PathName(path));
    SetQuadPathForTesting(path);
    const auto pixels = Frame([] {
      DrawQuad(10, 20, 1, 1, 0, 0, 255, 255, 255, 255, 0, 0, 4, 4, false, false);
    });
    for (int y = 36; y < 52; ++y) {
      for (int x = 16; x < 32; ++x) {
        const bool inside = x >= 20 && x < 28 && y >= 40 && y < 48;
        const uint32_t expected = inside ? PatchTexel((x - 20) / 2, (y - 40) / 2) & 0xFFFFFF : 0;
        ASSERT_EQ(At(pixels, x, y), expected) << x << ", " << y;
      }
    }
  }
}

TEST_F(QuadPixelsTest, KeyedBlackLeavesTheBackgroundInBothBlendModes) {
  const uint32_t water = 0x0032FF;  // the backdrop's water, (0, 50, 255)
  for (QuadPath path : kPaths) {
    for (bool additive : {false, true}) {
      SCOPED_TRACE(std::string(PathName(path)) + (additive ? " additive" : " alpha"));
      SetQuadPathForTesting(path);
      const auto pixels = Frame([&] {
        FillRect(0, 0, 320, 240, 0, 50, 255, 255, false);
        DrawQuad(50, 60, 1, 1, 0, 0, 255, 255, 255, 255, 8, 0, 8, 8, additive, false);
      });
      for (int y = 120; y < 136; ++y) {
        for (int x = 100; x < 116; ++x) {
          const bool ink = ((x - 100) / 2 + (y - 120) / 2) % 2 == 1;
          // Additive: (0, 50, 255) + (200, 100, 40), saturated.
          const uint32_t expected = !ink ? water : additive ? 0xC896FF : 0xC86428;
          ASSERT_EQ(At(pixels, x, y), expected) << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(QuadPixelsTest, AdditiveDrawingIgnoresTheColoursAlpha) {
  for (QuadPath path : kPaths) {
    SCOPED_TRACE(PathName(path));
    SetQuadPathForTesting(path);
    auto draw = [&](uint8_t alpha) {
      return Frame([&] {
        FillRect(0, 0, 320, 240, 20, 30, 40, 255, false);
        DrawQuad(50, 60, 1, 1, 0, 0, 128, 255, 255, alpha, 8, 0, 8, 8, true, false);
        DrawQuad(100, 60, 2, 1.5f, 0, 0, 255, 255, 255, alpha, 0, 16, 30, 30, true, false);
      });
    };
    const auto opaque = draw(255);
    EXPECT_EQ(draw(0), opaque);
    EXPECT_EQ(draw(77), opaque);
    // The checker's ink, red halved by the colour: (20 + 100, 30 + 100, 40 + 40).
    EXPECT_EQ(At(opaque, 102, 120), 0x788250u);
    EXPECT_EQ(At(opaque, 100, 120), 0x141E28u);  // black added nothing
  }
}

TEST_F(QuadPixelsTest, FillRectCoversAndBlends) {
  for (QuadPath path : kPaths) {
    SCOPED_TRACE(PathName(path));
    SetQuadPathForTesting(path);
    // A fade as large as the sequencer draws it, far past the back buffer.
    auto black = Frame([] {
      FillRect(0, 0, 320, 240, 200, 100, 50, 255, false);
      FillRect(0, 0, 640, 480, 0, 0, 0, 255, false);
    });
    for (uint32_t pixel : black) ASSERT_EQ(pixel & 0xFFFFFF, 0u);

    auto half = Frame([] {
      FillRect(0, 0, 320, 240, 200, 100, 50, 255, false);
      FillRect(0, 0, 320, 240, 0, 0, 0, 128, false);
    });
    for (int i : {0, 640 * 240 + 320, 640 * 480 - 1})
      EXPECT_LE(Difference(half[i], 0x643219), 1) << std::hex << half[i];

    // Exactly its rectangle: the health bar's empty bar at (32, 224) of 255 x 8, and a bar
    // of width 0 draws nothing.
    auto bar = Frame([] {
      FillRect(32, 224, 255, 8, 0, 255, 0, 255, false);
      FillRect(32, 200, 0, 8, 255, 0, 0, 255, false);
    });
    EXPECT_EQ(At(bar, 63, 447), 0u);
    EXPECT_EQ(At(bar, 64, 448), 0x00FF00u);
    EXPECT_EQ(At(bar, 573, 463), 0x00FF00u);
    EXPECT_EQ(At(bar, 574, 463), 0u);
    EXPECT_EQ(At(bar, 64, 464), 0u);
    for (int x = 60; x < 70; ++x) EXPECT_EQ(At(bar, x, 404), 0u);
  }
}

// A turned quad against the picture worked out by hand: every pixel whose centre lies well
// inside the turned rectangle shows the texel it maps back to; every pixel well outside
// shows the background.
TEST_F(QuadPixelsTest, TurnedQuadCoversItsRectangle) {
  for (float angle : {std::numbers::pi_v<float> / 2, 0.3f, 2.0f, -1.0f}) {
    SCOPED_TRACE(angle);
    const float x = 100, y = 60, scale = 3;
    const auto pixels = Frame([&] {
      DrawQuad(x, y, scale, scale, angle, 0, 255, 255, 255, 255, 0, 16, 30, 30, false, false);
    });
    const float half = 30 * scale;  // on screen, the quad is 180 x 180 pixels
    const float cx = 2 * (x + 15 * scale), cy = 2 * (y + 15 * scale);
    const std::vector<uint32_t> sheet = TestSheet();
    int inside = 0;
    for (int py = 0; py < 480; ++py) {
      for (int px = 0; px < 640; ++px) {
        // Back into the quad's own frame: turn by -angle on screen (y down, so the quad's
        // counter-clockwise turn is (cos, sin; -sin, cos) applied to the offsets).
        const float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
        const float qx = std::cos(angle) * dx - std::sin(angle) * dy;
        const float qy = std::sin(angle) * dx + std::cos(angle) * dy;
        const float margin = 1.5f;
        if (std::fabs(qx) > half + margin || std::fabs(qy) > half + margin) {
          ASSERT_EQ(At(pixels, px, py), 0u) << px << ", " << py;
        } else if (std::fabs(qx) < half - margin && std::fabs(qy) < half - margin) {
          const int tx = static_cast<int>((qx + half) / (2 * scale));
          const int ty = static_cast<int>((qy + half) / (2 * scale));
          // The renderer places corners on whole pixels, which moves texel boundaries by up
          // to a pixel (a sixth of a texel here): test only near texel centres.
          const float fx = (qx + half) / (2 * scale) - tx, fy = (qy + half) / (2 * scale) - ty;
          if (fx < 0.3f || fx > 0.7f || fy < 0.3f || fy > 0.7f) continue;
          ASSERT_EQ(At(pixels, px, py), sheet[(16 + ty) * 256 + tx] & 0xFFFFFF)
              << px << ", " << py << " texel " << tx << ", " << ty;
          ++inside;
        }
      }
    }
    EXPECT_GT(inside, 1000);
  }
}

TEST_F(QuadPixelsTest, QuarterTurnCarriesTheTopLeftToTheBottomLeft) {
  // A 4 x 2 strip at (10, 20): on screen 8 x 4 around (24, 42); turned a quarter it stands
  // 4 wide and 8 tall, its first texel at the bottom-left, its last at the top-left.
  const auto pixels = Frame([] {
    DrawQuad(10, 20, 1, 1, std::numbers::pi_v<float> / 2, 0, 255, 255, 255, 255, 0, 0, 4, 2,
             false, false);
  });
  EXPECT_EQ(At(pixels, 22, 45), PatchTexel(0, 0) & 0xFFFFFF);
  EXPECT_EQ(At(pixels, 22, 38), PatchTexel(3, 0) & 0xFFFFFF);
  EXPECT_EQ(At(pixels, 25, 45), PatchTexel(0, 1) & 0xFFFFFF);
  EXPECT_EQ(At(pixels, 25, 38), PatchTexel(3, 1) & 0xFFFFFF);
  EXPECT_EQ(At(pixels, 21, 42), 0u);
  EXPECT_EQ(At(pixels, 26, 42), 0u);
}

// Every unrotated quad the game draws, in every blend and colour, over a striped
// background: the copy path and the automatic path, before and after it has prepared the
// looks it sees again, give exactly the geometry path's pixels.
TEST_F(QuadPixelsTest, CopyAndAutomaticPathsAgreeWithGeometry) {
  struct Quad {
    float x, y, scaleX, scaleY;
    uint8_t r, g, b, a;
    int srcX, srcY, srcW, srcH;
    bool additive;
  };
  const Quad quads[] = {
      {-16, 208, 1, 1, 255, 255, 255, 255, 0, 16, 30, 30, false},      // a floor tile, cut off
      {301.5f, 0, 1, 1, 255, 255, 255, 50, 0, 16, 30, 30, false},      // surface strips
      {40, 1, 1, 1, 255, 255, 255, 150, 0, 16, 30, 30, false},
      {33.3f, 47.7f, 0.5f, 0.5f, 255, 255, 255, 255, 0, 16, 30, 30, false},  // piranhas
      {70.25f, 40, 2, 2, 255, 255, 255, 255, 0, 16, 30, 30, false},
      {140, 30, 3, 3, 255, 200, 200, 200, 0, 16, 30, 30, false},       // a dying one
      {60, 120, 0.75f, 0.75f, 255, 255, 255, 255, 0, 16, 30, 30, false},  // 30 texels on 45 pixels
      {150, 60.6f, 1.5f, 1.5f, 255, 255, 255, 255, 0, 16, 30, 30, false},
      {10, 150, 1.32f, 1.32f, 255, 255, 255, 112, 0, 16, 14, 14, false},  // a bubble
      {200, 150, 1.75f, 1.75f, 250, 100, 50, 255, 0, 16, 30, 30, true},   // a burst
      {250, 100, 1, 1, 255, 255, 255, 255, 8, 0, 8, 8, false},
      {0, 0, 320, 240, 255, 255, 255, 100, 20, 144, 1, 1, false},      // the title's veil
      {32, 224, 170, 8, 255, 255, 0, 255, 20, 144, 1, 1, false},       // the health bar
      {100, 100, 50, 20, 0, 100, 200, 255, 20, 144, 1, 1, true},
  };
  auto drawAll = [&](QuadPath path) {
    SetQuadPathForTesting(path);
    auto pixels = Frame([&] {
      for (int i = 0; i < 8; ++i)
        FillRect(i * 40, 0, 40, 240, static_cast<uint8_t>(30 * i), static_cast<uint8_t>(200 - 20 * i), 90, 255, false);
      for (const Quad& q : quads)
        DrawQuad(q.x, q.y, q.scaleX, q.scaleY, 0, 0, q.r, q.g, q.b, q.a, q.srcX, q.srcY, q.srcW,
                 q.srcH, q.additive, false);
    });
    return pixels;
  };
  const auto geometry = drawAll(QuadPath::Geometry);
  const auto copy = drawAll(QuadPath::Copy);
  // The automatic path prepares a look the second time it sees it: the first frame shows
  // none prepared, the second all.
  const auto unprepared = drawAll(QuadPath::Automatic);
  const auto prepared = drawAll(QuadPath::Automatic);
  int copyDifferences = 0, unpreparedDifferences = 0, preparedDifferences = 0;
  for (size_t i = 0; i < geometry.size(); ++i) {
    copyDifferences += copy[i] != geometry[i];
    unpreparedDifferences += unprepared[i] != geometry[i];
    preparedDifferences += prepared[i] != geometry[i];
  }
  EXPECT_EQ(copyDifferences, 0);
  EXPECT_EQ(unpreparedDifferences, 0);
  EXPECT_EQ(preparedDifferences, 0);
}

TEST_F(QuadPixelsTest, AlphaBelowOpaqueLowersTheOpacity) {
  const auto pixels = Frame([] {
    FillRect(0, 0, 320, 240, 0, 0, 200, 255, false);
    DrawQuad(10, 20, 1, 1, 0, 0, 255, 255, 255, 128, 0, 0, 4, 4, false, false);
  });
  // Texel (0, 0) is (40, 40, 144): half of it and half of (0, 0, 200).
  EXPECT_LE(Difference(At(pixels, 20, 40), 0x1414AB), 2) << std::hex << At(pixels, 20, 40);
}

}  // namespace
}  // namespace gfxsdl

namespace gfxsdl {
namespace {

// A turned quad is drawn by a rasteriser of its own; turned a whole turn it must look like
// the quad drawn unturned, in every blend and colour.
TEST_F(QuadPixelsTest, AWholeTurnLooksLikeNoTurn) {
  struct Look {
    uint8_t r, g, b, a;
    bool additive;
  };
  const Look looks[] = {{255, 255, 255, 255, false}, {255, 200, 100, 150, false},
                        {250, 100, 50, 255, true}, {255, 255, 255, 60, true}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.a);
    auto draw = [&](float angle) {
      return Frame([&] {
        for (int i = 0; i < 8; ++i)
          FillRect(i * 40, 0, 40, 240, static_cast<uint8_t>(30 * i), 90, static_cast<uint8_t>(200 - 20 * i), 255, false);
        DrawQuad(40, 30, 2, 2, angle, 0, look.r, look.g, look.b, look.a, 0, 16, 30, 30, look.additive, false);
        DrawQuad(200, 100, 1, 1, angle, 0, look.r, look.g, look.b, look.a, 8, 0, 8, 8, look.additive, false);
      });
    };
    EXPECT_EQ(draw(2 * std::numbers::pi_v<float>), draw(0));
  }
}

// Blending switched off (the quad renderer never does, the device allows it): every texel
// replaces the pixel, keyed ones with transparent black, on every path alike.
TEST_F(QuadPixelsTest, WithoutBlendingTexelsReplaceThePixels) {
  using namespace platform::gfx;
  std::vector<uint32_t> first;
  for (QuadPath path : kPaths) {
    SCOPED_TRACE(PathName(path));
    SetQuadPathForTesting(path);
    const auto pixels = Frame([] {
      FillRect(0, 0, 320, 240, 0, 50, 255, 255, false);
      renderDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
      renderDevice->SetTexture(0, textureSlots[0].texture);
      renderDevice->SetVertexShader(0x1C4);
      const float u = 8 / 256.0f, v = 8 / 256.0f, w = 8 / 256.0f;
      for (float scale : {1.0f, 3.0f}) {
        const float x = 100 * scale, y = 50;
        const TransformedVertex tl{x, y, 0, 1, 0xFFFFFFFFu, 0, u, 0},
            tr{x + 16 * scale, y, 0, 1, 0xFFFFFFFFu, 0, u + w, 0},
            br{x + 16 * scale, y + 16 * scale, 0, 1, 0xFFFFFFFFu, 0, u + w, v},
            bl{x, y + 16 * scale, 0, 1, 0xFFFFFFFFu, 0, u, v};
        const TransformedVertex quad[6] = {tl, tr, br, tl, br, bl};
        renderDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 32);
      }
    });
    EXPECT_EQ(At(pixels, 100, 50), 0u);          // a keyed texel: black now
    EXPECT_EQ(At(pixels, 102, 50), 0xC86428u);   // an ink texel
    EXPECT_EQ(At(pixels, 99, 50), 0x0032FFu);    // beside the quad, the water
    if (first.empty()) first = pixels;
    EXPECT_EQ(pixels, first);
  }
}

}  // namespace
}  // namespace gfxsdl
