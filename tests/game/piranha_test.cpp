// SPDX-License-Identifier: MIT
// Piranhas: size and toughness by strength, aiming, darting, the lunge and its bite, and
// the dying fade.
#include <cmath>
#include <optional>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

class PiranhaTest : public GameTest {
 protected:
  // The submarine in slot 0 with its look from one quiet update, sounds cleared.
  void SetUpSubmarine(float x = 0.0f, float y = -120.0f) {
    LaunchSubmarine(x, y);
    Step();
    TakeSounds();
  }

  static int32_t SpawnPiranha(float x, float y, float strength) {
    int32_t slot = 0;
    while (Slot(slot).active) ++slot;
    SpawnObject(x, y, 0.0f, Piranha, 3, 0, strength);
    return slot;
  }

  // Torpedoes fired at a piranha from point-blank range, in the slots after it.
  static void Torpedoes(int n, float x, float y) {
    for (int i = 0; i < n; ++i) SpawnObject(x, y, 8.0f, Torpedo, 2, 0, 0.0f);
  }

  static std::optional<Sprite> FishSprite(const std::vector<Sprite>& sprites) {
    for (const Sprite& s : sprites)
      if (s.srcW == 30 && s.srcY != 209) return s;  // not a burst
    return std::nullopt;
  }
};

TEST_F(PiranhaTest, StrengthFixesSizeToughnessAndBite) {
  struct Case {
    float strength;
    float size;
    int torpedoesToKill;
    int32_t damage;
  };
  const Case cases[] = {{0.5f, 15.0f, 1, 15}, {1.0f, 30.0f, 1, 30}, {2.0f, 60.0f, 2, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    // Drawn at its scale from the first update on.
    SetUpSubmarine();
    const int32_t fish = SpawnPiranha(-100.0f, -120.0f, c.strength);
    const std::optional<Sprite> sprite = FishSprite(Step());
    ASSERT_TRUE(sprite.has_value());
    EXPECT_FLOAT_EQ(sprite->width, c.size);
    EXPECT_FLOAT_EQ(sprite->height, c.size);
    EXPECT_EQ(Slot(fish).scaleX, c.strength);

    // One torpedo fewer than it takes leaves it swimming; one more kills it.
    for (int n = 1; n <= c.torpedoesToKill; ++n) {
      SCOPED_TRACE(n);
      SetUpSubmarine();
      const int32_t target = SpawnPiranha(-100.0f, -120.0f, c.strength);
      Step();
      Torpedoes(n, Slot(target).x, Slot(target).y);
      Step();
      EXPECT_EQ(Slot(target).state == Dying, n == c.torpedoesToKill);
      EXPECT_EQ(Slot(target).strength, c.strength - static_cast<float>(n));
      EXPECT_EQ(TakeSounds(), std::vector<int>(n, 1));
      EXPECT_EQ(CountActive(Torpedo), 0);
    }

    // A bite costs 30 x its scale.
    SetUpSubmarine();
    const int32_t biter = SpawnPiranha(0.0f, -120.0f, c.strength);
    Step();
    Slot(biter).state = Bite;
    Slot(biter).timer = 15;
    Step();
    EXPECT_EQ(ObjectPool.health, 765 - c.damage);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
  }
}

TEST_F(PiranhaTest, ABiteThatEmptiesTheHullSinksTheSubmarine) {
  struct Case {
    int32_t health;
    float strength;
    uint8_t sinkingBefore;
    int32_t after;
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {765, 1.0f, 0, 735, {4}},   {31, 1.0f, 0, 1, {4}},      {30, 1.0f, 0, 0, {4, 3}},
      {20, 1.0f, 0, 0, {4, 3}},   {16, 0.5f, 0, 1, {4}},      {60, 2.0f, 0, 0, {4, 3}},
      {0, 1.0f, 1, 0, {4, 3}},  // bitten again while sinking
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " bitten at " << c.strength);
    SetUpSubmarine();
    const int32_t fish = SpawnPiranha(5.0f, -110.0f, c.strength);
    Step();
    ObjectPool.health = c.health;
    ObjectPool.sinking = c.sinkingBefore;
    Slot(fish).state = Bite;
    Slot(fish).timer = 15;
    const float x = Slot(fish).x;
    const float vx = Slot(fish).vx;
    Step();
    EXPECT_EQ(ObjectPool.health, c.after);
    EXPECT_EQ(ObjectPool.sinking, c.after == 0 ? 1 : 0);
    EXPECT_EQ(TakeSounds(), c.sounds);
    // The bite's burst, of the torpedoes' side, two steps ahead.
    const std::vector<int32_t> bursts = [] {
      std::vector<int32_t> found;
      for (int32_t i = 0; i < PoolSize; ++i)
        if (Slot(i).active && Slot(i).kind == Burst) found.push_back(i);
      return found;
    }();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(Slot(bursts[0]).side, 2);
    EXPECT_EQ(Slot(bursts[0]).strength, 1.0f);
    EXPECT_FLOAT_EQ(Slot(bursts[0]).x, x + vx + 2.0f * vx);
    // It bites once and rests.
    EXPECT_EQ(Slot(fish).state, Idle);
    EXPECT_EQ(Slot(fish).timer, 60);
  }
}

TEST_F(PiranhaTest, AimsAtTheSubmarineAndFacesItsWay) {
  struct Case {
    float x, y;
    float vx, vy;
    float heading;
    int row;
  };
  // The submarine at (0, -120).
  const Case cases[] = {
      {-100.0f, -120.0f, 1.0f, 0.0f, 90.0f, 65},   // to its left: swims right
      {100.0f, -120.0f, -1.0f, 0.0f, 270.0f, 97},  // to its right: swims left
      {0.0f, -20.0f, 0.0f, -1.0f, 360.0f, 65},     // above it: swims down
      {0.0f, -200.0f, 0.0f, 1.0f, 180.0f, 97},     // below it: swims up
      {-100.0f, -20.0f, 0.7071f, -0.7071f, 45.0f, 65},  // above left: right and down
      {100.0f, -220.0f, -0.7071f, 0.7071f, 225.0f, 97},  // below right: left and up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SetUpSubmarine();
    const int32_t fish = SpawnPiranha(c.x, c.y, 1.0f);
    const std::optional<Sprite> sprite = FishSprite(Step());
    EXPECT_EQ(Slot(fish).state, Dart);
    EXPECT_GE(Slot(fish).timer, 30);
    EXPECT_LE(Slot(fish).timer, 34);
    EXPECT_EQ(Slot(fish).target, 0);
    EXPECT_NEAR(Slot(fish).vx, c.vx, 0.02f);
    EXPECT_NEAR(Slot(fish).vy, c.vy, 0.02f);
    EXPECT_EQ(Slot(fish).heading, c.heading);
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->srcY, c.row);
    EXPECT_EQ(sprite->srcX, 1);
    EXPECT_EQ(Slot(fish).x, c.x);  // the velocity applies from the next update
  }
}

TEST_F(PiranhaTest, DartsThenPausesThenAimsAgain) {
  SetUpSubmarine(0.0f, -120.0f);
  const int32_t fish = SpawnPiranha(-200.0f, -120.0f, 1.0f);
  Step();
  const int32_t dart = Slot(fish).timer;
  for (int i = 1; i < dart; ++i) {
    Step();
    EXPECT_EQ(Slot(fish).state, Dart);
  }
  EXPECT_FLOAT_EQ(Slot(fish).x, -200.0f + static_cast<float>(dart - 1));
  Step();
  EXPECT_EQ(Slot(fish).state, Idle);
  EXPECT_EQ(Slot(fish).vx, 0.0f);
  const int32_t pause = Slot(fish).timer;
  EXPECT_GE(pause, 10);
  EXPECT_LE(pause, 14);
  Steps(pause - 1);
  EXPECT_EQ(Slot(fish).state, Idle);
  Step();
  EXPECT_EQ(Slot(fish).state, Dart);
}

TEST_F(PiranhaTest, LungesAboveTheSubmarineWithoutBitingSingleThenDoubleSteps) {
  // Straight above: within reach (elevation does not count) but the boxes never meet.
  SetUpSubmarine(0.0f, -200.0f);
  const int32_t fish = SpawnPiranha(0.0f, -60.0f, 1.0f);
  Step();  // aims: straight down
  Step();  // one step, and within reach
  EXPECT_EQ(Slot(fish).state, Bite);
  EXPECT_EQ(Slot(fish).timer, 15);
  std::vector<float> steps;
  for (int i = 0; i < 15; ++i) {
    const float y = Slot(fish).y;
    Step();
    steps.push_back(y - Slot(fish).y);
  }
  const std::vector<float> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(ObjectPool.health, 765);
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(Slot(fish).state, Idle);
  EXPECT_EQ(Slot(fish).timer, 60);
  EXPECT_EQ(Slot(fish).vy, 0.0f);
}

TEST_F(PiranhaTest, ABiteOnTheLungesFirstFrameStillTakesADoubleStep) {
  SetUpSubmarine(0.0f, -120.0f);
  const int32_t fish = SpawnPiranha(-10.0f, -120.0f, 1.0f);
  Step();
  Slot(fish).state = Bite;
  Slot(fish).timer = 15;
  Slot(fish).vx = 1.0f;
  Slot(fish).vy = 0.0f;
  const float x = Slot(fish).x;
  Step();
  EXPECT_EQ(Slot(fish).x, x + 2.0f);
  EXPECT_EQ(ObjectPool.health, 735);
  EXPECT_EQ(Slot(fish).state, Idle);
  EXPECT_EQ(Slot(fish).timer, 60);
}

TEST_F(PiranhaTest, CannotBiteASunkenHiddenSubmarine) {
  SetUpSubmarine(0.0f, -120.0f);
  const int32_t fish = SpawnPiranha(0.0f, -120.0f, 1.0f);
  Step();
  ObjectPool.health = 0;
  ObjectPool.sinking = 1;
  ObjectPool.sinkFrames = 200;  // the submarine leaves reach in this frame's update
  Slot(fish).state = Bite;
  Slot(fish).timer = 15;
  Step();
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(Slot(fish).state, Bite);
  // It still aims at slot 0 afterwards.
  Slot(fish).state = Idle;
  Slot(fish).timer = 1;
  Step();
  EXPECT_EQ(Slot(fish).state, Dart);
  EXPECT_EQ(Slot(fish).target, 0);
}

TEST_F(PiranhaTest, SwimAnimationColumnSwitchesAtTen) {
  SetUpSubmarine();
  SpawnPiranha(-300.0f, -120.0f, 1.0f);
  for (int update = 1; update <= 41; ++update) {
    SCOPED_TRACE(update);
    const std::optional<Sprite> sprite = FishSprite(Step());
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->srcX, update % 20 < 10 ? 1 : 33);
  }
}

TEST_F(PiranhaTest, FadesOutOver51UpdatesThrowingBurstsAndCountsTheKill) {
  SetUpSubmarine(0.0f, -120.0f);
  const int32_t fish = SpawnPiranha(-100.0f, -120.0f, 2.0f);
  Steps(5);
  const int row = FishSprite(Drawn())->srcY;
  // As a torpedo leaves it.
  Slot(fish).state = Dying;
  Slot(fish).timer = 255;
  const float x = Slot(fish).x + Slot(fish).vx;  // it moves once more
  const float y = Slot(fish).y + Slot(fish).vy;
  ObjectPool.killCount = 7;
  std::vector<int> burstUpdates;
  for (int update = 1; update <= 51; ++update) {
    SCOPED_TRACE(update);
    const std::vector<Sprite> sprites = Step();
    const std::optional<Sprite> sprite = FishSprite(sprites);
    ASSERT_TRUE(sprite.has_value());
    const uint32_t t = static_cast<uint32_t>(255 - 5 * (update - 1));
    EXPECT_EQ(sprite->color, (t << 24) | 0x00FF0000u | (t << 8) | t);
    EXPECT_EQ(sprite->srcY, row);
    for (int32_t i = 0; i < PoolSize; ++i) {
      const GameObject& o = Slot(i);
      if (!o.active || o.kind != Burst || o.timer != 1) continue;
      burstUpdates.push_back(update);
      EXPECT_EQ(o.strength, 2.0f);
      EXPECT_LE(std::fabs(o.x - x), 25.0f);
      EXPECT_LE(std::fabs(o.y - y), 25.0f);
    }
    if (update == 51) break;
    EXPECT_EQ(sprite->srcX, (Slot(fish).animTick / 10) * 32 + 1);
    EXPECT_FLOAT_EQ(sprite->width, 60.0f);
    EXPECT_EQ(Slot(fish).x, x);
    EXPECT_EQ(Slot(fish).y, y);
    EXPECT_EQ(Slot(fish).vx, 0.0f);
    EXPECT_TRUE(Slot(fish).active);
  }
  // Freed in its 51st update (and its slot taken at once by a bubble of its first burst).
  EXPECT_FALSE(Slot(fish).active && Slot(fish).kind == Piranha);
  EXPECT_EQ(burstUpdates, (std::vector<int>{42, 45, 48, 51}));
  EXPECT_EQ(ObjectPool.killCount, 8);
  EXPECT_FALSE(FishSprite(Step()).has_value());
}

TEST_F(PiranhaTest, TorpedoesPassThroughADyingPiranha) {
  SetUpSubmarine();
  const int32_t fish = SpawnPiranha(-100.0f, -120.0f, 1.0f);
  Step();
  Slot(fish).state = Dying;
  Slot(fish).timer = 255;
  Torpedoes(1, Slot(fish).x, Slot(fish).y);
  Step();
  EXPECT_EQ(CountActive(Torpedo), 1);
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(Slot(fish).strength, 1.0f);
}

}  // namespace
