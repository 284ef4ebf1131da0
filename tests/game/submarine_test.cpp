// SPDX-License-Identifier: MIT
// The player's submarine: thrust and inertia, the dash, the camera, repair, its sprite,
// the torpedo pair, the bubble trail and the sinking.
#include <cmath>
#include <optional>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

// Drives the submarine in slot 0 and compares its motion, sounds, spawned objects and quads with
// fixed numbers. A test launches it, then sets input or pool fields, then advances with Step or
// Steps and reads the pool and the returned sprites. A direction stays held until it is changed,
// while a button press acts in one step only and has to be set again to repeat. World y grows
// upwards; facing 0 is right and 1 is left.
class SubmarineTest : public GameTest {
 protected:
  static GameObject& Sub() { return ObjectPool.slots[0]; }

  // Directions are laid out like a numeric keypad: 4 and 6 are left and right, 2 and 8 down and
  // up, odd corners diagonal, and 5 is none.
  static void Hold(int8_t direction) { InputState.current.direction = direction; }

  // The submarine's own quad among those of a step, null when it was not drawn.
  static std::optional<Sprite> SubSprite(const std::vector<Sprite>& sprites) {
    // The source size alone identifies the submarine; a torpedo quad, for one, is 32 wide.
    for (const Sprite& s : sprites)
      if (s.srcW == 62 && s.srcH == 30) return s;
    return std::nullopt;
  }

  // Objects of a kind that ran their first update in the latest step.
  static std::vector<int32_t> Newcomers(int32_t kind, int32_t timer) {
    // The timer argument is the count a kind shows after its first update, and it differs by kind:
    // callers pass 2 for bubbles and 1 for bursts.
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < PoolSize; ++i)
      if (Slot(i).active && Slot(i).kind == kind && Slot(i).timer == timer) slots.push_back(i);
    return slots;
  }
};

TEST_F(SubmarineTest, HeldThrustSettlesAtItsFixedPoint) {
  struct Case {
    int8_t direction;
    bool sinking;
    float vx, vy;
  };
  // Each step makes the speed (v + a) * 0.9, which stops changing at v = 9a: a thrust of 0.4 gives
  // 3.6 across and 0.2 gives 1.8 up or down. A diagonal gets both in full.
  const Case cases[] = {
      {6, false, 3.6f, 0.0f},  {4, false, -3.6f, 0.0f}, {8, false, 0.0f, 1.8f},
      {2, false, 0.0f, -1.8f}, {9, false, 3.6f, 1.8f},  {1, false, -3.6f, -1.8f},
      {5, false, 0.0f, 0.0f},  {6, true, 0.0f, -1.8f},  // sinking ignores the input
  };
  for (const Case& c : cases) {
    // int8_t is a character type, so int{} is needed for the trace to show a number.
    SCOPED_TRACE(testing::Message() << int{c.direction} << (c.sinking ? " sinking" : ""));
    LaunchSubmarine(-200.0f, -120.0f);
    ObjectPool.sinking = c.sinking;
    Hold(c.direction);
    // After 90 steps the remaining gap is 3.6 * 0.9^90, about 0.0003, well inside the tolerance.
    // The vertical cases reach the edge of the field before that, so they also require that
    // stopping there leaves the speed alone.
    Steps(90);
    EXPECT_NEAR(Sub().vx, c.vx, 0.002f);
    EXPECT_NEAR(Sub().vy, c.vy, 0.002f);
  }
}

TEST_F(SubmarineTest, DirectionSetsTheFacingAndNoDirectionKeepsIt) {
  struct Case {
    int8_t direction;
    uint8_t facingBefore, facingAfter;
  };
  // The left column 1, 4, 7 turns to facing 1 and the right column 3, 6, 9 to facing 0; 2, 5 and 8
  // have no sideways part and keep what was there.
  const Case cases[] = {{1, 0, 1}, {4, 0, 1}, {7, 0, 1}, {3, 1, 0}, {6, 1, 0},
                        {9, 1, 0}, {5, 1, 1}, {8, 1, 1}, {2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.direction});
    LaunchSubmarine();
    Sub().facing = c.facingBefore;
    Hold(c.direction);
    const std::vector<Sprite> sprites = Step();
    EXPECT_EQ(Sub().facing, c.facingAfter);
    ASSERT_TRUE(SubSprite(sprites).has_value());
    // Each facing has its own row of 32-pixel cells, and the quad starts one pixel inside: row 1
    // for right, 33 for left.
    EXPECT_EQ(SubSprite(sprites)->srcY, c.facingAfter * 32 + 1);
  }
}

TEST_F(SubmarineTest, ADashCarriesAbout135Pixels) {
  struct Case {
    uint8_t facing;
    float distance;
  };
  for (const Case c : {Case{0, 135.0f}, Case{1, -135.0f}}) {
    SCOPED_TRACE(int{c.facing});
    LaunchSubmarine(-300.0f, -120.0f);
    Sub().facing = c.facing;
    InputState.pressed.buttonB = 1;
    Step();
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    // The distance is the sum of a shrinking series: 13.5 + 13.5 * 0.9 + ... = 13.5 / (1 - 0.9) =
    // 135, hence the division by 10.
    EXPECT_FLOAT_EQ(Sub().vx, c.distance / 10.0f);  // 15 x 0.9
    EXPECT_EQ(CountActive(Burst), 1);
    Steps(300);
    EXPECT_NEAR(Sub().x, -300.0f + c.distance, 0.01f);
    EXPECT_NEAR(Sub().vx, 0.0f, 1e-6f);
    // The press was used up by the first step; a second dash would sound again here.
    EXPECT_TRUE(TakeSounds().empty());
  }
}

TEST_F(SubmarineTest, TheCameraKeepsTheSubmarineNearScreenCentreUntilTheEnds) {
  struct Case {
    float startX;
    int8_t direction;
    float endScreenX;
    int32_t endScroll;
  };
  // The scroll runs from -640 to 0 and screen x is world x less scroll, so at the right end 288 -
  // 0 = 288 and at the left end -608 + 640 = 32.
  for (const Case c : {Case{-608.0f, 6, 288.0f, 0}, Case{288.0f, 4, 32.0f, -640}}) {
    SCOPED_TRACE(c.startX);
    LaunchSubmarine(c.startX, -120.0f);
    Hold(c.direction);
    int centred = 0;
    for (int step = 0; step < 400; ++step) {
      const std::vector<Sprite> sprites = Step();
      const std::optional<Sprite> sub = SubSprite(sprites);
      ASSERT_TRUE(sub.has_value());
      EXPECT_FLOAT_EQ(sub->centreX, Sub().x - static_cast<float>(ObjectPool.scrollX));
      // Centring needs a scroll of x - 160, which stays within -640 to 0 only for x from -480 to
      // 160. The scroll is a whole number, so the centre may be off by up to a pixel.
      if (Sub().x >= -480.0f && Sub().x <= 160.0f) {
        EXPECT_LE(std::fabs(sub->centreX - 160.0f), 1.0f) << "x " << Sub().x;
        ++centred;
      }
      EXPECT_GE(ObjectPool.scrollX, -640);
      EXPECT_LE(ObjectPool.scrollX, 0);
    }
    // Guards against a loop that never entered the centred stretch: 640 pixels at 3.6 a step take
    // about 178 steps.
    EXPECT_GT(centred, 150);
    const std::optional<Sprite> sub = SubSprite(Drawn());
    ASSERT_TRUE(sub.has_value());
    EXPECT_FLOAT_EQ(sub->centreX, c.endScreenX);
    EXPECT_EQ(ObjectPool.scrollX, c.endScroll);
  }
}

TEST_F(SubmarineTest, HeldInsideTheField) {
  struct Case {
    int8_t direction;
    float x, y;
  };
  const Case cases[] = {{9, 288.0f, -16.0f}, {1, -608.0f, -208.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.direction});
    LaunchSubmarine();
    Hold(c.direction);
    // At 3.6 and 1.8 a step, 400 steps cover far more than the field's 896 by 192, so the
    // submarine ends in the corner from any start inside it.
    Steps(400);
    EXPECT_EQ(Sub().x, c.x);
    EXPECT_EQ(Sub().y, c.y);
  }
}

TEST_F(SubmarineTest, RepairsAboveMinus24EveryFifthFrameUpTo765) {
  struct Case {
    float y;
    int32_t before, afterFive, afterTen;
  };
  // The bound is strict: -23.9 repairs and -24.0 does not. From 764 the first repair reaches 765
  // and the second must not pass it.
  const Case cases[] = {{-23.9f, 700, 701, 702}, {-24.0f, 700, 700, 700},
                        {-16.0f, 764, 765, 765}, {-100.0f, 500, 500, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    LaunchSubmarine(0.0f, c.y);
    ObjectPool.health = c.before;
    // Starting the tick at zero puts the first repair on the fifth step, so the four before it
    // must leave the health as it was.
    ObjectPool.surfaceTick = 0;
    Steps(4);
    EXPECT_EQ(ObjectPool.health, c.before);
    Step();
    EXPECT_EQ(ObjectPool.health, c.afterFive);
    Steps(5);
    EXPECT_EQ(ObjectPool.health, c.afterTen);
    EXPECT_EQ(Sub().y, c.y);
  }
}

TEST_F(SubmarineTest, SpriteColumnStepsEveryTenFrames) {
  LaunchSubmarine();
  // The column in steps 1 to 31 of the 30-frame cycle.
  for (int step = 1; step <= 31; ++step) {
    SCOPED_TRACE(step);
    const std::vector<Sprite> sprites = Step();
    ASSERT_EQ(sprites.size(), 1u);
    const Sprite& s = sprites[0];
    // Columns are 64 apart with a one-pixel inset: 1, 65, 129. Step 10 is the first to show 65,
    // and step 30 wraps back to 1.
    const int expected = step % 30 < 10 ? 1 : step % 30 < 20 ? 65 : 129;
    EXPECT_EQ(s.srcX, expected);
    EXPECT_EQ(s.srcY, 1);
    EXPECT_EQ(s.color, 0xFFFFFFFFu);
    EXPECT_FALSE(s.additive);
    EXPECT_FLOAT_EQ(s.width, 62.0f);
    EXPECT_FLOAT_EQ(s.height, 30.0f);
  }
}

TEST_F(SubmarineTest, FiresAPairOfTorpedoesThatRunInTheSameFrame) {
  struct Case {
    uint8_t facing;
    float torpedoX;
    int column;
  };
  for (const Case c : {Case{0, 0.1f, 192}, Case{1, -0.1f, 224}}) {
    SCOPED_TRACE(int{c.facing});
    LaunchSubmarine(0.0f, -120.0f);
    Sub().facing = c.facing;
    InputState.pressed.buttonA = 1;
    const std::vector<Sprite> sprites = Step();
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    ASSERT_EQ(CountActive(Torpedo), 2);
    // With only the submarine in the pool, the pair takes the next two slots, which the same pass
    // still reaches.
    for (int32_t slot : {1, 2}) {
      EXPECT_EQ(Slot(slot).kind, Torpedo);
      EXPECT_EQ(Slot(slot).side, 2);
      EXPECT_EQ(Slot(slot).facing, c.facing);
      EXPECT_EQ(Slot(slot).timer, 1);  // already updated once
      EXPECT_FLOAT_EQ(Slot(slot).x, c.torpedoX);
      EXPECT_EQ(Slot(slot).y, -128.0f);
    }
    // The torpedoes share y = -128, 8 below the submarine, and z shifts them on screen: -8 cancels
    // the drop, while 8 doubles it to 16.
    EXPECT_EQ(Slot(1).z, -8.0f);
    EXPECT_EQ(Slot(2).z, 8.0f);
    // Behind the submarine level with its centre, then in front of it 16 lower.
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].srcW, 32);
    EXPECT_EQ(sprites[1].srcW, 62);
    EXPECT_EQ(sprites[2].srcW, 32);
    EXPECT_FLOAT_EQ(sprites[0].centreY, sprites[1].centreY);
    EXPECT_FLOAT_EQ(sprites[2].centreY, sprites[1].centreY + 16.0f);
    EXPECT_FLOAT_EQ(sprites[0].centreX, sprites[1].centreX + c.torpedoX);
    EXPECT_EQ(sprites[0].srcX, c.column);
    EXPECT_EQ(sprites[0].srcY, 0);
  }
}

TEST_F(SubmarineTest, FireAndDashInOneFrameSoundSlot2Twice) {
  LaunchSubmarine(0.0f, -120.0f);
  InputState.pressed.buttonA = 1;
  InputState.pressed.buttonB = 1;
  Step();
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(TakeSounds(), (std::vector<int>{2, 2}));
  EXPECT_EQ(CountActive(Torpedo), 2);
  EXPECT_EQ(CountActive(Burst), 1);
  EXPECT_FLOAT_EQ(Sub().vx, 13.5f);
}

TEST_F(SubmarineTest, WithThePoolFullFireAndDashStillSoundAndPush) {
  // The submarine holds one slot, so PoolSize - 1 inert objects leave none free.
  LaunchSubmarine(0.0f, -120.0f);
  while (CountActive(InertKind) < PoolSize - 1) SpawnObject(0, 0, 0, InertKind, 0, 0, 0.0f);
  InputState.pressed.buttonA = 1;
  InputState.pressed.buttonB = 1;
  Hold(6);
  // The step raises the timer to 10, a multiple of ten, so the missing bubble is due to the full
  // pool.
  Sub().timer = 9;  // a bubble is due
  Step();
  EXPECT_EQ(TakeSounds(), (std::vector<int>{2, 2}));
  EXPECT_EQ(CountActive(Torpedo) + CountActive(Burst) + CountActive(Bubble), 0);
  // Dash and thrust are both added before the drag: 15.4 * 0.9 = 13.86.
  EXPECT_FLOAT_EQ(Sub().vx, (15.0f + 0.4f) * 0.9f);
}

TEST_F(SubmarineTest, TrailsBubblesOnFrames0_10And20WhileADirectionIsHeld) {
  struct Case {
    int8_t direction;
    uint8_t facing;
    float behind;
  };
  const Case cases[] = {{6, 0, -24.0f}, {4, 1, 24.0f}, {8, 0, -24.0f}, {5, 0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.direction});
    LaunchSubmarine(-200.0f, -120.0f);
    Sub().facing = c.facing;
    Hold(c.direction);
    std::vector<int> bubbleSteps;
    for (int step = 1; step <= 60; ++step) {
      // The bubble's place is compared with where the submarine was before the step, 24 pixels
      // behind it, give or take 5 on each axis.
      const float x = Sub().x;
      const float y = Sub().y;
      Step();
      for (int32_t slot : Newcomers(Bubble, 2)) {
        bubbleSteps.push_back(step);
        EXPECT_EQ(Sub().timer % 10, 0);
        EXPECT_LE(std::fabs(Slot(slot).x - (x + c.behind)), 5.0f);
        EXPECT_LE(std::fabs(Slot(slot).y - 1.0f - y), 5.0f);  // it has risen once
        EXPECT_EQ(Slot(slot).z, 0.0f);
      }
    }
    const std::vector<int> expected =
        c.direction == 5 ? std::vector<int>{} : std::vector<int>{10, 20, 30, 40, 50, 60};
    EXPECT_EQ(bubbleSteps, expected);
  }
}

TEST_F(SubmarineTest, SinksBlinksThenHidesAndLeavesReach) {
  LaunchSubmarine(-200.0f, -120.0f);
  ObjectPool.sinking = 1;
  Hold(6);
  for (int frame = 1; frame <= 230; ++frame) {
    SCOPED_TRACE(frame);
    InputState.pressed.buttonA = 1;  // ignored while sinking
    InputState.pressed.buttonB = 1;
    const std::vector<Sprite> sprites = Step();
    EXPECT_EQ(ObjectPool.sinkFrames, frame);
    // Drawn throughout up to frame 100, on even frames up to 200, and not after that.
    const bool drawn = frame <= 100 || (frame <= 200 && frame % 2 == 0);
    EXPECT_EQ(SubSprite(sprites).has_value(), drawn);
    EXPECT_EQ(Sub().side, frame <= 200 ? 1 : 0);
    const bool burstDue = frame <= 200 && Sub().timer % 5 == 0;
    EXPECT_EQ(Newcomers(Burst, 1).size(), burstDue ? 1u : 0u);
    EXPECT_EQ(CountActive(Torpedo), 0);
    EXPECT_EQ(Sub().facing, 0);
    // Direction 6 is held all along, so any thrust accepted while sinking would show up here.
    EXPECT_EQ(Sub().vx, 0.0f);
  }
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_TRUE(Sub().active);
  // After frame 200 the sinking speed dies away.
  EXPECT_NEAR(Sub().vy, 0.0f, 0.2f);
}

}  // namespace
