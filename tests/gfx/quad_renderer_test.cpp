// SPDX-License-Identifier: MIT
// The quad renderer on the memory platform: where the corners land, which texels they take,
// the colour, the states set around each draw and their order.
#include <cmath>
#include <numbers>

#include "tests/gfx/gfx_fixture.h"

namespace {

using platform::gfx::TransformedVertex;

// An expected vertex: x and y in screen pixels, u and v as fractions of the 256-texel sheet, so
// that 32 texels are 0.125.
struct Corner {
  float x, y, u, v;
};

// Position and scale are DrawQuad's arguments; the source rectangle is in texels. Unturned, the
// right edge lies at 2 * (x + srcW * scaleX), so x = 10 with 32 texels at scale 1 gives 2 * (10 +
// 32) = 84.
struct GeometryCase {
  const char* name;
  float x, y, scaleX, scaleY, angle;
  int srcX, srcY, srcW, srcH;
  Corner tl, tr, br, bl;  // corners of the unrotated quad's top-left, ... after the turn
};

constexpr float T = 1.0f / 256.0f;  // one texel in texture coordinates

// The uneven case, traced: 32 texels at scale 0.5 are 32 pixels wide and 16 texels at scale 3 are
// 96 high, so y runs from 200 to 296. A turn moves the corners about the quad's centre while each
// vertex keeps its texture coordinates, so a half turn puts tl at (84, 104) with u and v still 0.
const GeometryCase kGeometry[] = {
    {"the sheet's top-left 32 x 32 at (10, 20)", 10, 20, 1, 1, 0, 0, 0, 32, 32,
     {20, 40, 0, 0}, {84, 40, 32 * T, 0}, {84, 104, 32 * T, 32 * T}, {20, 104, 0, 32 * T}},
    {"scale 2 keeps the top-left corner", 10, 20, 2, 2, 0, 0, 0, 32, 32,
     {20, 40, 0, 0}, {148, 40, 32 * T, 0}, {148, 168, 32 * T, 32 * T}, {20, 168, 0, 32 * T}},
    {"uneven scales and an inner rectangle", 0, 100, 0.5f, 3, 0, 32, 128, 32, 16,
     {0, 200, 32 * T, 128 * T}, {32, 200, 64 * T, 128 * T}, {32, 296, 64 * T, 144 * T},
     {0, 296, 32 * T, 144 * T}},
    // A quarter turn counter-clockwise on screen: the top-left corner goes to the
    // bottom-left of the centre (52, 72) x 2, the top-right to the top-left, and so on.
    {"a quarter turn", 10, 20, 1, 1, std::numbers::pi_v<float> / 2, 0, 0, 32, 32,
     {20, 104, 0, 0}, {20, 40, 32 * T, 0}, {84, 40, 32 * T, 32 * T}, {84, 104, 0, 32 * T}},
    {"a half turn", 10, 20, 1, 1, std::numbers::pi_v<float>, 0, 0, 32, 32,
     {84, 104, 0, 0}, {20, 104, 32 * T, 0}, {20, 40, 32 * T, 32 * T}, {84, 40, 0, 32 * T}},
};

void ExpectCorner(const TransformedVertex& v, const Corner& c, const char* which) {
  SCOPED_TRACE(which);
  // The tolerance is for the turned cases: the float pi is rounded, so its cosine and sine need
  // not be exactly 0 or 1 and the corners can miss whole pixels slightly.
  EXPECT_NEAR(v.x, c.x, 1e-3);
  EXPECT_NEAR(v.y, c.y, 1e-3);
  EXPECT_FLOAT_EQ(v.u, c.u);
  EXPECT_FLOAT_EQ(v.v, c.v);
  EXPECT_EQ(v.z, 0.0f);
  EXPECT_EQ(v.rhw, 1.0f);
  EXPECT_EQ(v.specular, 0u);
}

using QuadRendererTest = GfxTest;

TEST_F(QuadRendererTest, CornersAndTextureCoordinates) {
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.name);
    EndFrame();
    BeginFrame();  // starts a new list of draws
    DrawQuad(c.x, c.y, c.scaleX, c.scaleY, c.angle, 0, 255, 255, 255, 255, c.srcX, c.srcY,
             c.srcW, c.srcH, false, false);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    const TransformedVertex* v = quads[0].v;
    // Two triangles: (tl, tr, br) and (tl, br, bl).
    ExpectCorner(v[0], c.tl, "tl");
    ExpectCorner(v[1], c.tr, "tr");
    ExpectCorner(v[2], c.br, "br");
    ExpectCorner(v[3], c.tl, "tl again");
    ExpectCorner(v[4], c.br, "br again");
    ExpectCorner(v[5], c.bl, "bl");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].diffuse, 0xFFFFFFFFu);
  }
}

// All three calls must end in one layout, alpha in the top byte, then red, green and blue: (0x12,
// 0x34, 0x56) with alpha 0x78 becomes 0x78123456, while the packed call's value passes unchanged.
TEST_F(QuadRendererTest, ColourPacking) {
  DrawQuad(0, 0, 1, 1, 0, 0, 0x12, 0x34, 0x56, 0x78, 0, 0, 8, 8, false, false);
  DrawQuadPacked(0, 0, 1, 1, 0, 0, 0x80FF0001u, 0, 0, 8, 8, true, false);
  FillRect(0, 0, 10, 10, 1, 2, 3, 4, false);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  const uint32_t expected[] = {0x78123456u, 0x80FF0001u, 0x04010203u};
  for (size_t i = 0; i < 3; ++i)
    for (const TransformedVertex& v : quads[i].v) EXPECT_EQ(v.diffuse, expected[i]) << i;
}

// The rectangle is a quad whose source is the single texel at (20, 144), stretched and doubled
// like the others: 7 x 8 units become 14 x 16 pixels, x from 10 to 24 and y from 12 to 28.
TEST_F(QuadRendererTest, FillRectStretchesTheWhiteTexel) {
  FillRect(5, 6, 7, 8, 10, 20, 30, 128, true);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  const TransformedVertex* v = quads[0].v;
  ExpectCorner(v[0], {10, 12, 20 * T, 144 * T}, "tl");
  ExpectCorner(v[1], {24, 12, 21 * T, 144 * T}, "tr");
  ExpectCorner(v[2], {24, 28, 21 * T, 145 * T}, "br");
  ExpectCorner(v[5], {10, 28, 20 * T, 145 * T}, "bl");
  EXPECT_EQ(quads[0].srcBlend, platform::gfx::BlendOne);  // additive asked for
  // With linear filtering the stretched texel would take in its neighbours towards the edges.
  EXPECT_EQ(quads[0].magFilter, platform::gfx::FilterPoint);
}

TEST_F(QuadRendererTest, BlendAndFilterStatesOfEachDraw) {
  using namespace platform::gfx;
  struct Case {
    bool blend, linear;
    uint32_t src, dest, filter;
  };
  // The last case repeats the first after additive and linear draws. Device states persist from
  // draw to draw, so a draw that set only what it switches on would inherit the earlier factors
  // and filters.
  const Case cases[] = {{false, false, BlendSrcAlpha, BlendInvSrcAlpha, FilterPoint},
                        {true, false, BlendOne, BlendOne, FilterPoint},
                        {false, true, BlendSrcAlpha, BlendInvSrcAlpha, FilterLinear},
                        {true, true, BlendOne, BlendOne, FilterLinear},
                        {false, false, BlendSrcAlpha, BlendInvSrcAlpha, FilterPoint}};
  for (const Case& c : cases) DrawQuad(1, 2, 1, 1, 0, 0, 255, 255, 255, 255, 0, 0, 4, 4, c.blend, c.linear);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), std::size(cases));
  for (size_t i = 0; i < quads.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(quads[i].alphaBlendEnable);
    EXPECT_EQ(quads[i].srcBlend, cases[i].src);
    EXPECT_EQ(quads[i].destBlend, cases[i].dest);
    EXPECT_EQ(quads[i].magFilter, cases[i].filter);
    EXPECT_EQ(quads[i].minFilter, cases[i].filter);
    EXPECT_EQ(quads[i].mipFilter, cases[i].filter);
    EXPECT_FALSE(quads[i].zWriteEnable);
    EXPECT_EQ(quads[i].vertexFormat, 0x1C4u);
    EXPECT_EQ(quads[i].texture, 0);  // the sheet
  }
}

TEST_F(QuadRendererTest, StateChangesInTheirOrder) {
  DrawQuad(1, 2, 1, 1, 0, 0, 255, 255, 255, 255, 0, 0, 4, 4, true, true);
  const std::vector<std::string> expected = {
      "SetTextureStageState 0 16 2",  // mag, min, mip filter: linear
      "SetTextureStageState 0 17 2",
      "SetTextureStageState 0 18 2",
      "SetRenderState 14 0",  // depth writes off
      "SetRenderState 27 1",  // alpha blending on
      "SetRenderState 19 2",  // one, one
      "SetRenderState 20 2",
      "SetTexture 0 0",
      "SetVertexShader 0x1c4",
      "DrawPrimitiveUP 4 2 32",
      "SetRenderState 14 1",
      "SetTexture 0 -1",
  };
  // The whole log is compared, so an extra, missing or reordered call fails; the depth and texture
  // resets must come after the draw.
  EXPECT_EQ(mem.Log(), expected);

  // What stays behind: blending on, the factors and filters of the last quad.
  platform::memory::MemoryDevice* device = mem.graphics.Device();
  using platform::gfx::RenderState;
  using platform::gfx::TextureStageState;
  EXPECT_EQ(device->renderState(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(device->renderState(RenderState::SrcBlend), platform::gfx::BlendOne);
  EXPECT_EQ(device->stageState(0, TextureStageState::MagFilter), platform::gfx::FilterLinear);
  EXPECT_EQ(device->renderState(RenderState::ZWriteEnable), 1u);
  EXPECT_EQ(device->texture(0), nullptr);
}

// The draw calls share renderParams, so a value left in it could leak into a later draw. The
// DrawQuad arguments differ from the defaults so that one left behind shows.
TEST_F(QuadRendererTest, RenderParamsBackAtDefaultsAfterEveryDraw) {
  auto expectDefaults = [](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(renderParams.angle, 0.0f);
    EXPECT_EQ(renderParams.scaleX, 1.0f);
    EXPECT_EQ(renderParams.scaleY, 1.0f);
    EXPECT_EQ(renderParams.color, 0xFFFFFFFFu);
    EXPECT_EQ(renderParams.blendMode, 0);
  };
  DrawQuad(3, 4, 2.5f, 0.5f, 1.0f, 0, 1, 2, 3, 4, 0, 0, 8, 8, true, true);
  expectDefaults("DrawQuad");
  DrawQuadPacked(3, 4, 3, 3, -2.0f, 0, 0x01020304u, 0, 0, 8, 8, true, false);
  expectDefaults("DrawQuadPacked");
  FillRect(0, 0, 320, 240, 0, 0, 0, 128, true);
  expectDefaults("FillRect");
  // Slot 5 draws nothing, yet the defaults must be back on that path too.
  DrawQuad(3, 4, 2, 2, 1, 5, 1, 2, 3, 4, 0, 0, 8, 8, true, true);
  expectDefaults("a slot that does not exist");
}

TEST_F(QuadRendererTest, SlotsOutsideTheTableDrawNothing) {
  // Slots 1 and -1 are the nearest on either side of slot 0, so both ends of the table are tested.
  DrawQuad(0, 0, 1, 1, 0, 1, 255, 255, 255, 255, 0, 0, 8, 8, false, false);
  DrawQuad(0, 0, 1, 1, 0, -1, 255, 255, 255, 255, 0, 0, 8, 8, false, false);
  EXPECT_TRUE(Quads().empty());
  EXPECT_EQ(mem.CountLines("DrawPrimitiveUP"), 0);
}

TEST_F(QuadRendererTest, AnEmptySlotDrawsWithoutTexture) {
  textureSlots[0].texture->Release();
  textureSlots[0].texture = nullptr;
  FillRect(0, 0, 320, 240, 0, 0, 0, 255, false);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  // -1 stands for no texture bound. Unlike a slot outside the table, an empty one still gives a
  // draw.
  EXPECT_EQ(quads[0].texture, -1);
}

}  // namespace
