// SPDX-License-Identifier: MIT
// The overlap search and the steering helpers.
#include <cmath>

#include "tests/game/game_fixture.h"

namespace {

using CollisionTest = GameTest;

// An object of the given side with the look that fixes its box.
int32_t Place(float x, float y, float z, int32_t side, int32_t srcW, int32_t srcH,
              float scale = 1.0f) {
  int32_t slot = 0;
  while (ObjectPool.slots[slot].active) ++slot;
  SpawnObject(x, y, z, InertKind, side, 0, 0.0f);
  SetObjectVisual(slot, x, y, z, scale, scale, 0.0f, 0, 0xFFFFFFFFu, 0, 0, srcW, srcH, 1, 0);
  return slot;
}

TEST_F(CollisionTest, FindOverlapAtTheSubmarinesEdge) {
  // The submarine's box is 15 either side of its centre, a piranha's 7: at 22 the edges
  // only touch.
  struct Case {
    float piranhaX;
    int32_t found;
  };
  const Case cases[] = {{21.9f, 0}, {22.0f, -1}, {-21.9f, 0}, {-22.0f, -1}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piranhaX);
    ResetObjectPool();
    Place(0.0f, -120.0f, 0.0f, 1, 62, 30);
    const int32_t fish = Place(c.piranhaX, -120.0f, 0.0f, 3, 30, 30);
    EXPECT_EQ(FindOverlap(fish, 1), c.found);
  }
}

TEST_F(CollisionTest, FindOverlapSkipsItselfTheDyingTheFreedAndOtherSides) {
  ResetObjectPool();
  const int32_t torpedo = Place(0.0f, 0.0f, 0.0f, 3, 32, 16);  // its own side: never itself
  const int32_t dying = Place(0.0f, 0.0f, 0.0f, 3, 30, 30);
  Slot(dying).state = Dying;
  const int32_t freed = Place(0.0f, 0.0f, 0.0f, 3, 30, 30);
  Place(0.0f, 0.0f, 0.0f, 2, 30, 30);  // the other team
  const int32_t deeper = Place(1.0f, 2.0f, 8.0f, 3, 30, 30);
  FreeObject(freed);
  Slot(deeper).active = 0;
  EXPECT_EQ(FindOverlap(torpedo, 3), -1);

  // Depth plays no part; a lower slot wins over a later one once it may be found.
  Slot(deeper).active = 1;
  EXPECT_EQ(FindOverlap(torpedo, 3), deeper);
  Slot(dying).state = Bite;
  EXPECT_EQ(FindOverlap(torpedo, 3), dying);
  // The caller's own state, side and activity do not matter.
  Slot(torpedo).state = Dying;
  Slot(torpedo).side = 0;
  Slot(torpedo).active = 0;
  EXPECT_EQ(FindOverlap(torpedo, 3), dying);
}

TEST_F(CollisionTest, AScaleTwoPiranhasBoxIs28WideAnd60High) {
  // A torpedo's box (8 either way) against a piranha of scale 2 at the origin (14 and 30).
  struct Case {
    float x, y;
    bool overlaps;
  };
  const Case cases[] = {{21.9f, 0.0f, true},  {22.0f, 0.0f, false}, {-21.9f, 0.0f, true},
                        {0.0f, 37.9f, true},  {0.0f, 38.0f, false}, {0.0f, -37.9f, true},
                        {0.0f, -38.0f, false}, {21.9f, 37.9f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ResetObjectPool();
    const int32_t fish = Place(0.0f, 0.0f, 0.0f, 3, 30, 30, 2.0f);
    const int32_t torpedo = Place(c.x, c.y, 8.0f, 2, 32, 16);
    EXPECT_EQ(FindOverlap(torpedo, 3), c.overlaps ? fish : -1);
  }
}

TEST_F(CollisionTest, OddRectangleSizesRoundTheHalvesDown) {
  // 33 >> 2 = 8 and 17 >> 1 = 8: boxes 8 either way.
  ResetObjectPool();
  const int32_t a = Place(0.0f, 0.0f, 0.0f, 0, 33, 17);
  Place(16.0f, 16.0f, 0.0f, 1, 33, 17);
  EXPECT_EQ(FindOverlap(a, 1), -1);
  Slot(1).x = 15.9f;
  EXPECT_EQ(FindOverlap(a, 1), -1);
  Slot(1).y = 15.9f;
  EXPECT_EQ(FindOverlap(a, 1), 1);
}

TEST(Steering, AngleToGivesWholeDegrees) {
  struct Case {
    float ax, ay;
    int32_t degrees;
  };
  const Case cases[] = {{1.0f, 0.0f, 270},  {0.0f, 1.0f, 0},    {-1.0f, 0.0f, 90},
                        {0.0f, -1.0f, 180}, {1.0f, 1.0f, 315},  {3.0f, 4.0f, 323},
                        {0.001f, 1.0f, 359}, {-1.0f, -1.0f, 135}, {-1.0f, 1.0f, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << ", " << c.ay);
    EXPECT_EQ(AngleTo(c.ax, c.ay, 0.0f, 0.0f), c.degrees);
    // Only the difference counts.
    EXPECT_EQ(AngleTo(c.ax + 100.0f, c.ay - 50.0f, 100.0f, -50.0f), c.degrees);
  }
}

TEST(Steering, AngleToOfANaNCoordinateIsStillAnAngle) {
  const int32_t degrees = AngleTo(std::nanf(""), 0.0f, 0.0f, 0.0f);
  EXPECT_GE(degrees, 0);
  EXPECT_LT(degrees, 360);
}

TEST(Steering, DistanceIsTheLengthOfTheDifference) {
  EXPECT_EQ(Distance(0.0f, 0.0f, 3.0f, 4.0f), 5.0f);
  EXPECT_EQ(Distance(3.0f, 4.0f, 0.0f, 0.0f), 5.0f);
  EXPECT_EQ(Distance(-10.0f, 7.0f, 20.0f, 7.0f), 30.0f);
  EXPECT_EQ(Distance(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
}

TEST(Steering, MoveAlongAngleSteps) {
  struct Case {
    float angle;
    float dx, dy;  // per unit step
  };
  const Case cases[] = {{0.0f, 0.0f, -1.0f},   {-30.0f, 0.5f, -0.8660254f},
                        {90.0f, -1.0f, 0.0f},  {180.0f, 0.0f, 1.0f},
                        {270.0f, 1.0f, 0.0f},  {360.0f, 0.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    float px = 10.0f;
    float py = 20.0f;
    MoveAlongAngle(c.angle, px, py, 1.0f);
    EXPECT_NEAR(px, 10.0f + c.dx, 2e-6f);
    EXPECT_NEAR(py, 20.0f + c.dy, 2e-6f);
    px = 0.0f;
    py = 0.0f;
    MoveAlongAngle(c.angle, px, py, 2.5f);
    EXPECT_NEAR(px, 2.5f * c.dx, 1e-5f);
    EXPECT_NEAR(py, 2.5f * c.dy, 1e-5f);
  }
  // Angle 0 leaves px as it was to within float rounding and takes exactly 1 from py.
  float px = 10.0f;
  float py = 20.0f;
  MoveAlongAngle(0.0f, px, py, 1.0f);
  EXPECT_EQ(px, 10.0f);
  EXPECT_EQ(py, 19.0f);
}

TEST(Steering, AimingThroughBothHelpersHeadsForTheOtherPoint) {
  // As a piranha aims: the elevations negated, half a turn added.
  const float targets[][2] = {{100.0f, 0.0f}, {-100.0f, 0.0f}, {0.0f, 80.0f},
                              {0.0f, -80.0f}, {60.0f, 60.0f},  {-30.0f, 70.0f}};
  for (const auto& t : targets) {
    SCOPED_TRACE(testing::Message() << t[0] << ", " << t[1]);
    const int32_t heading = (AngleTo(0.0f, -0.0f, t[0], -t[1]) + 180) % 360;
    float vx = 0.0f;
    float vy = 0.0f;
    MoveAlongAngle(static_cast<float>(heading), vx, vy, 1.0f);
    const float length = std::hypot(t[0], t[1]);
    EXPECT_NEAR(vx, t[0] / length, 0.02f);
    EXPECT_NEAR(vy, t[1] / length, 0.02f);
  }
}

}  // namespace
