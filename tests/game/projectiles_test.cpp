// SPDX-License-Identifier: MIT
// Torpedoes, bubbles and bursts over their whole lives.
#include <cmath>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

using ProjectilesTest = GameTest;

// Travel is 0.05 x 35 x 36 = 63 after 35 updates and 66.6 after 36, so with scrollX 0 the
// right-hand limit must lie between 351 and 354.6. The second start mirrors the first about x
// -160.
TEST_F(ProjectilesTest, ATorpedoLeavesTheWorldInIts36thUpdate) {
  struct Case {
    float startX;
    uint8_t facing;
    float sign;
    int column;
  };
  for (const Case c : {Case{288.0f, 0, 1.0f, 192}, Case{-608.0f, 1, -1.0f, 224}}) {
    SCOPED_TRACE(c.startX);
    ResetObjectPool();
    ObjectPool.scrollX = 0;
    SpawnObject(c.startX, -120.0f, 8.0f, Torpedo, 2, c.facing, 0.0f);
    int bubbles = 0;
    for (int n = 1; n <= 36; ++n) {
      SCOPED_TRACE(n);
      const float x = Slot(0).x;
      const std::vector<Sprite> sprites = Step();
      // After n updates it has moved 0.05 x n x (n + 1).
      EXPECT_NEAR(Slot(0).x, c.startX + c.sign * 0.05f * n * (n + 1), 0.001f * n);
      EXPECT_EQ(Slot(0).y, -120.0f);
      EXPECT_EQ(Slot(0).z, 8.0f);
      EXPECT_EQ(Slot(0).active, n < 36);
      // Drawn also in the update that frees it.
      ASSERT_FALSE(sprites.empty());
      const Sprite& s = sprites.front();  // before the bubbles of its own depth
      EXPECT_EQ(s.srcX, c.column);
      EXPECT_EQ(s.srcY, (n % 16 / 4) * 16);
      EXPECT_EQ(s.srcW, 32);
      EXPECT_EQ(s.srcH, 16);
      for (int32_t i = 1; i < PoolSize; ++i) {
        // A bubble's timer gains 2 an update, and one left by slot 0 takes a higher slot, which
        // still runs in the same pass. So a timer of 2 marks a bubble made in this step and counts
        // it once.
        if (!Slot(i).active || Slot(i).kind != Bubble || Slot(i).timer != 2) continue;
        ++bubbles;
        EXPECT_EQ(n % 16, 0);
        EXPECT_EQ(Slot(i).x, x);  // where it was before this update's move
      }
    }
    EXPECT_EQ(bubbles, 2);
    EXPECT_EQ(CountActive(Torpedo), 0);
  }
}

TEST_F(ProjectilesTest, ABubbleRisesGrowsAndFadesOver16Updates) {
  ResetObjectPool();
  SpawnObject(0.0f, -100.0f, 3.0f, Bubble, 0, 0, 0.0f);
  std::vector<int> alphas;
  std::vector<int> rows;
  for (int k = 1; k <= 17; ++k) {
    SCOPED_TRACE(k);
    const std::vector<Sprite> sprites = Step();
    if (k == 17) {
      EXPECT_TRUE(sprites.empty());
      break;
    }
    ASSERT_EQ(sprites.size(), 1u);
    alphas.push_back(sprites[0].alpha());
    rows.push_back(sprites[0].srcY);
    EXPECT_EQ(sprites[0].color & 0x00FFFFFFu, 0x00FFFFFFu);
    EXPECT_EQ(sprites[0].srcX, 225);
    EXPECT_FLOAT_EQ(sprites[0].width, 14.0f * (1.0f + 0.02f * k));
    EXPECT_EQ(Slot(0).y, -100.0f + k);
    EXPECT_EQ(Slot(0).timer, 2 * k);
    EXPECT_EQ(Slot(0).active, k < 16);
  }
  // Alpha is 120 - 8k, held at 0: k = 15 gives exactly 0, and k = 16 would give -8.
  EXPECT_EQ(alphas, (std::vector<int>{112, 104, 96, 88, 80, 72, 64, 56, 48, 40, 32, 24, 16, 8,
                                      0, 0}));
  // The row is 65 + 16 x (timer / 5) in whole numbers. As the timer steps by 2, rows last two or
  // three updates: timers 6 and 8 give 81, timers 10, 12 and 14 give 97.
  EXPECT_EQ(rows, (std::vector<int>{65, 65, 81, 81, 97, 97, 97, 113, 113, 129, 129, 129, 145,
                                    145, 161, 161}));
  // Freeing clears only the active flag, so the slot still holds the last scale, 1 + 0.02 x 16.
  EXPECT_NEAR(Slot(0).scaleX, 1.32f, 1e-5f);
}

TEST_F(ProjectilesTest, ABubbleNearTheSurfaceEndsWhenItRisesAboveMinus16) {
  struct Case {
    float y;
    int updates;  // the update that frees it
  };
  // At 1 an update, -17 reaches exactly -16 first, which is not yet above the limit, and ends on
  // the second update. From -46 the bubble only gets to -30 before its 16 updates run out.
  const Case cases[] = {{-16.5f, 1}, {-17.0f, 2}, {-30.0f, 15}, {-46.0f, 16}, {-100.0f, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    ResetObjectPool();
    SpawnObject(0.0f, c.y, 0.0f, Bubble, 0, 0, 0.0f);
    int updates = 0;
    while (Slot(0).active && updates < 20) {
      EXPECT_EQ(Step().size(), 1u);
      ++updates;
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_TRUE(Step().empty());
  }
}

TEST_F(ProjectilesTest, ABurstGlowsGrowsAndThrowsFiveBubblesOver25Updates) {
  struct Case {
    float z;
    float strength;
  };
  for (const Case c : {Case{-8.0f, 1.0f}, Case{8.0f, 1.0f}, Case{0.0f, 2.0f}}) {
    SCOPED_TRACE(testing::Message() << c.z << " " << c.strength);
    ResetObjectPool();
    SpawnObject(10.0f, -100.0f, c.z, Burst, 0, 0, c.strength);
    // Negative means not read yet: the burst's angle is never below 0, so the first update's value
    // replaces this and later ones must equal it.
    float angle = -1.0f;
    std::vector<int> bubbleUpdates;
    for (int k = 1; k <= 26; ++k) {
      SCOPED_TRACE(k);
      const std::vector<Sprite> sprites = Step();
      for (int32_t i = 1; i < PoolSize; ++i) {
        if (!Slot(i).active || Slot(i).kind != Bubble || Slot(i).timer != 2) continue;
        bubbleUpdates.push_back(k);
        EXPECT_LE(std::fabs(Slot(i).x - 10.0f), 5.0f);
        // The bubble has already risen 1 in its own first update, so that is taken off before
        // measuring the scatter.
        EXPECT_LE(std::fabs(Slot(i).y - 1.0f - -100.0f), 5.0f);
        EXPECT_EQ(Slot(i).z, 1.0f);
      }
      const Sprite* glow = nullptr;
      for (const Sprite& s : sprites)
        if (s.srcY == 209) glow = &s;
      // Bubbles thrown late are still drawn here, so the test looks for a missing glow, not an
      // empty frame.
      if (k == 26) {
        EXPECT_EQ(glow, nullptr);
        break;
      }
      ASSERT_NE(glow, nullptr);
      const int t = k - 1;
      // Colour and column follow t, the count before this update, while the width follows k. The
      // colour runs from 250, 100, 50 at t = 0 to 10, 4, 2 at t = 24.
      EXPECT_EQ(glow->color, 0xFF000000u | static_cast<uint32_t>(250 - 10 * t) << 16 |
                                 static_cast<uint32_t>(100 - 4 * t) << 8 |
                                 static_cast<uint32_t>(50 - 2 * t));
      EXPECT_TRUE(glow->additive);
      EXPECT_EQ(glow->srcX, (t / 5) * 32 + 1);
      EXPECT_EQ(glow->srcW, 30);
      EXPECT_NEAR(glow->width, 30.0f * (c.strength + 0.05f * k), 1e-3f);
      // At depth 1 whatever depth it came at: one pixel below the row of depth 0.
      EXPECT_EQ(Slot(0).z, 1.0f);
      EXPECT_NEAR(glow->centreY, 1.0f + 100.0f, 1e-3f);
      if (angle < 0.0f) angle = Slot(0).angle;
      EXPECT_EQ(Slot(0).angle, angle);
      EXPECT_EQ(Slot(0).active, k < 25);
    }
    EXPECT_EQ(angle, std::floor(angle));
    EXPECT_GE(angle, 0.0f);
    EXPECT_LE(angle, 62.0f);
    EXPECT_EQ(bubbleUpdates, (std::vector<int>{5, 10, 15, 20, 25}));
  }
}

TEST_F(ProjectilesTest, ATorpedoHitsTheLowerOfTwoPiranhasAndSoundsOnce) {
  ResetObjectPool();
  for (int i = 0; i < 2; ++i) {
    SpawnObject(50.0f + i, -100.0f, 0.0f, Piranha, 3, 0, 1.0f);
    SetObjectVisual(i, 50.0f + i, -100.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0, 0xFFFFFFFFu, 1, 65, 30, 30,
                    1, 0);
    Slot(i).initialised = 1;
    Slot(i).timer = 100;  // resting
  }
  // Slot 2 runs after both piranhas, so the timer of 255 that the hit writes is not yet counted
  // down when the step ends. A depth 8 away from theirs does not prevent the hit.
  SpawnObject(49.0f, -100.0f, -8.0f, Torpedo, 2, 0, 0.0f);
  Step();
  EXPECT_EQ(Slot(0).state, Dying);
  EXPECT_EQ(Slot(0).timer, 255);
  EXPECT_EQ(Slot(1).state, Idle);
  EXPECT_EQ(Slot(1).strength, 1.0f);
  EXPECT_EQ(TakeSounds(), std::vector<int>{1});
  // The burst is in slot 3, not 2, because the torpedo still held its own slot when the burst was
  // spawned.
  EXPECT_FALSE(Slot(2).active);
  // The hit's burst, two steps ahead of the torpedo.
  ASSERT_EQ(Slot(3).kind, Burst);
  EXPECT_TRUE(Slot(3).active);
  EXPECT_FLOAT_EQ(Slot(3).x, 49.1f + 0.2f);
  EXPECT_EQ(Slot(3).side, 0);
}

TEST_F(ProjectilesTest, ATorpedosFirstHitTestUsesTheRectangleItsSlotHeld) {
  // A piranha 20 ahead: within reach of a box 15 wide (a rectangle 62 wide left in the
  // slot), out of reach of the torpedo's own 8.
  struct Case {
    int32_t heldWidth;
    bool hits;
  };
  for (const Case c : {Case{62, true}, Case{32, false}}) {
    SCOPED_TRACE(c.heldWidth);
    ResetObjectPool();
    SpawnObject(20.0f, -100.0f, 0.0f, Piranha, 3, 0, 1.0f);
    SetObjectVisual(0, 20.0f, -100.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0, 0xFFFFFFFFu, 1, 65, 30, 30, 1,
                    0);
    Slot(0).initialised = 1;
    Slot(0).timer = 100;
    // Neither ResetObjectPool nor SpawnObject writes a slot's rectangle, so this size is still
    // there at the torpedo's first update. Without it the result would depend on what an earlier
    // case left in the slot.
    Slot(1).srcW = c.heldWidth;
    Slot(1).srcH = 30;
    SpawnObject(0.0f, -100.0f, 8.0f, Torpedo, 2, 0, 0.0f);
    Step();
    EXPECT_EQ(Slot(0).state == Dying, c.hits);
    // The torpedo has moved only 0.3 by now, so the piranha is still 19.7 ahead and the narrower
    // box misses again.
    Step();  // from now on with its own rectangle
    EXPECT_EQ(Slot(0).state == Dying, c.hits);
  }
}

}  // namespace
