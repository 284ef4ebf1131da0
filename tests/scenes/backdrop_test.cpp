// SPDX-License-Identifier: MIT
// The sea backdrop: tile columns wrapping with the camera, the layers' draws, and the
// surface animation that both scenes step twice per frame.
#include <array>

#include "tests/scenes/scene_fixture.h"

namespace {

using BackdropTest = SceneTest;

// One camera position and the left edges expected for the eleven tile columns, listed by column
// index rather than from left to right.
struct ColumnCase {
  int32_t scrollX;
  std::array<float, 11> columnX;
};

// Column i starts at 32 * i - 32 - scrollX and wraps by the row's width, 11 * 32 = 352, into
// -32..319. At scrollX -640 column 0 would lie at 608 and lands on 256; column 2 would lie at 672
// and lands on -32.
const ColumnCase kColumnCases[] = {
    {0, {-32, 0, 32, 64, 96, 128, 160, 192, 224, 256, 288}},
    {-16, {-16, 16, 48, 80, 112, 144, 176, 208, 240, 272, 304}},
    {-640, {256, 288, -32, 0, 32, 64, 96, 128, 160, 192, 224}},
};

TEST_F(BackdropTest, BothLayersPlaceElevenColumnsThatWrapWithTheCamera) {
  for (const ColumnCase& c : kColumnCases) {
    SCOPED_TRACE(c.scrollX);
    ObjectPool.scrollX = c.scrollX;
    const auto back = Quads(Frame([] { DrawBackdrop(false); }));
    const auto front = Quads(Frame([] { DrawBackdrop(true); }));
    ASSERT_EQ(back.size(), 2u + 11u);
    ASSERT_EQ(front.size(), 33u);
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(i);
      const LogicalQuad& tile = back[2 + i];
      EXPECT_EQ(tile.x, c.columnX[i]);
      EXPECT_EQ(tile.y, 208);
      EXPECT_EQ(tile.w, 32);
      EXPECT_EQ(tile.h, 32);
      EXPECT_EQ(tile.srcX, 32);
      EXPECT_EQ(tile.srcY, 128);
      EXPECT_EQ(tile.color, 0xFFFFFFFFu);
      for (int copy = 0; copy < 3; ++copy) {
        // The front layer's quads come grouped by column, three copies each, and each copy sits
        // one pixel below the one before.
        const LogicalQuad& surface = front[3 * i + copy];
        EXPECT_EQ(surface.x, c.columnX[i]);
        EXPECT_EQ(surface.y, copy);
        EXPECT_EQ(surface.w, 32);
        EXPECT_EQ(surface.srcY, 176);
      }
    }
  }
}

TEST_F(BackdropTest, BackLayerFillsBandAndWaterWithoutGapAboveTheFloor) {
  const auto back = Quads(Frame([] { DrawBackdrop(false); }));
  ASSERT_GE(back.size(), 2u);
  const LogicalQuad& band = back[0];
  const LogicalQuad& water = back[1];
  EXPECT_TRUE(band.IsFill());
  EXPECT_EQ(band.x, 0);
  EXPECT_EQ(band.y, 0);
  EXPECT_EQ(band.w, 320);
  EXPECT_EQ(band.h, 16);
  EXPECT_EQ(band.color, 0xFF6496FFu);  // (100, 150, 255)
  EXPECT_TRUE(water.IsFill());
  EXPECT_EQ(water.y, 16);
  EXPECT_EQ(water.w, 320);
  EXPECT_EQ(water.h, 192);  // down to 208, where the floor tiles start
  EXPECT_EQ(water.color, 0xFF0032FFu);  // (0, 50, 255)
  for (const LogicalQuad& q : back) EXPECT_FALSE(q.additive);
}

TEST_F(BackdropTest, SurfaceRepeatsEveryTwentyFramesInStepsOfTwoAndThreeFrames) {
  // Over the cycle each pattern lasts two or three frames in turn; pattern 0 gets its third frame
  // from frame 19, just before the wrap.
  const int expectedF[20] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 0};
  const uint32_t copyAlpha[3] = {50, 150, 50};
  for (int frame = 0; frame < 20; ++frame) {
    SCOPED_TRACE(frame);
    std::vector<LogicalQuad> front;
    // The result is dropped, but the call has to stay: backdropCycle is expected to move by 2 per
    // frame, for both layers together.
    Frame([] { DrawBackdrop(false); });
    front = Quads(Frame([] { DrawBackdrop(true); }));
    EXPECT_EQ(backdropCycle, (2 * frame + 2) % 40);
    ASSERT_EQ(front.size(), 33u);
    for (int i = 0; i < 11; ++i) {
      for (int copy = 0; copy < 3; ++copy) {
        const LogicalQuad& q = front[3 * i + copy];
        // Neighbouring columns are one pattern apart and copies two: in frame 4, column 3, copy 2
        // gives (2 + 3 + 4) % 8 = 1, so srcX is 32.
        EXPECT_EQ(q.srcX, 32 * ((expectedF[frame] + i + 2 * copy) % 8)) << i << " " << copy;
        EXPECT_EQ(q.color, (copyAlpha[copy] << 24) | 0xFFFFFFu);
        EXPECT_FALSE(q.additive);
      }
    }
  }
}

}  // namespace
