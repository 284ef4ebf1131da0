// The pool: which slot a spawn takes and what it sets, the pass that gathers the drawable
// objects, and the order and placement of the drawing.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

using PoolTest = GameTest;

// An object without behaviour at depth z whose rectangle's x names it.
void SpawnMarked(float x, float y, float z, int32_t mark) {
  int32_t slot = 0;
  while (ObjectPool.slots[slot].active) ++slot;
  SpawnObject(x, y, z, InertKind, 0, 0, 0.0f);
  SetObjectVisual(slot, x, y, z, 1.0f, 1.0f, 0.0f, 0, 0xFFFFFFFFu, mark, 0, 8, 8, 1, 0);
}

std::vector<int> Marks(const std::vector<Sprite>& sprites) {
  std::vector<int> marks;
  for (const Sprite& s : sprites) marks.push_back(s.srcX);
  return marks;
}

TEST_F(PoolTest, DrawsInAscendingTruncatedDepthThenSlotOrder) {
  struct Case {
    const char* what;
    std::vector<float> depths;  // one object per slot, from slot 0
    std::vector<int> order;     // slots in drawing order
  };
  const Case cases[] = {
      {"0.3 and 0.9 share key 0, slot order", {0.3f, 0.9f}, {0, 1}},
      {"0.9 before 0.3 by slot, not by depth", {0.9f, 0.3f}, {0, 1}},
      {"-0.5 truncates to key 0", {0.0f, -0.5f, 0.9f}, {0, 1, 2}},
      {"-1.5 is key -1, drawn first", {0.0f, -0.5f, -1.5f}, {2, 0, 1}},
      {"the game's depths", {8.0f, 1.0f, 0.0f, -8.0f, 0.0f, 1.0f}, {3, 2, 4, 1, 5, 0}},
      {"a depth beyond 1024 is never placed", {1025.0f, 0.0f}, {1}},
      {"nor one beyond the integers", {0.0f, 3e9f, std::nanf("")}, {0}},
      {"a depth far below the integers is drawn first", {0.0f, -3e9f}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    ResetObjectPool();
    for (size_t i = 0; i < c.depths.size(); ++i)
      SpawnMarked(0.0f, 0.0f, c.depths[i], static_cast<int32_t>(i));
    const std::vector<Sprite> sprites = Step();
    EXPECT_EQ(ObjectPool.drawCount, static_cast<int32_t>(c.depths.size()));
    EXPECT_EQ(Marks(sprites), c.order);
    for (size_t p = 0; p < c.order.size(); ++p) EXPECT_EQ(ObjectPool.drawList[p], c.order[p]);
  }
}

TEST_F(PoolTest, PlacesTheSpriteByCentreScrollAndDepth) {
  ResetObjectPool();
  ObjectPool.scrollX = -100;
  SpawnObject(50.0f, -120.0f, 8.0f, InertKind, 0, 0, 0.0f);
  SetObjectVisual(0, 50.0f, -120.0f, 8.0f, 2.0f, 0.5f, 0.0f, 0, 0x80112233u, 40, 24, 32, 16, 1,
                  1);
  const std::vector<Sprite> sprites = Step();
  ASSERT_EQ(sprites.size(), 1u);
  const Sprite& s = sprites[0];
  EXPECT_FLOAT_EQ(s.left, 50.0f - 32.0f - -100.0f);  // x - srcW x scaleX / 2 - scrollX
  EXPECT_FLOAT_EQ(s.top, 8.0f - 4.0f - -120.0f);     // z - srcH x scaleY / 2 - y
  EXPECT_FLOAT_EQ(s.width, 64.0f);
  EXPECT_FLOAT_EQ(s.height, 8.0f);
  EXPECT_EQ(s.srcX, 40);
  EXPECT_EQ(s.srcY, 24);
  EXPECT_EQ(s.srcW, 32);
  EXPECT_EQ(s.srcH, 16);
  EXPECT_EQ(s.color, 0x80112233u);
  EXPECT_TRUE(s.additive);
  // Nearest-texel sampling for every object.
  EXPECT_EQ(mem.graphics.Device()->stageState(0, platform::gfx::TextureStageState::MagFilter),
            platform::gfx::FilterPoint);
}

TEST_F(PoolTest, SpawnTakesTheLowestFreeSlotAndKeepsTheLookItHeld) {
  ResetObjectPool();
  for (int i = 0; i < 3; ++i) SpawnObject(0.0f, 0.0f, 0.0f, InertKind, 0, 0, 0.0f);
  GameObject& old = Slot(1);
  old.color = 0x12345678u;
  old.srcX = 11;
  old.srcY = 12;
  old.srcW = 13;
  old.srcH = 14;
  old.additive = 1;
  old.listed = 0;
  old.scaleX = 3.0f;
  old.angle = 2.0f;
  old.texture = 5;
  old.visible = 0;
  old.vx = 7.0f;
  old.vy = 8.0f;
  old.heading = 90.0f;
  old.state = Dying;
  old.timer = 99;
  old.initialised = 1;
  old.target = 0;
  old.animTick = 9;
  FreeObject(1);

  SpawnObject(4.0f, 5.0f, 6.0f, Burst, 2, 1, 0.5f);
  const GameObject& o = Slot(1);
  EXPECT_EQ(o.kind, Burst);
  // Set by the spawn.
  EXPECT_EQ(o.x, 4.0f);
  EXPECT_EQ(o.y, 5.0f);
  EXPECT_EQ(o.z, 6.0f);
  EXPECT_EQ(o.scaleX, 1.0f);
  EXPECT_EQ(o.scaleY, 1.0f);
  EXPECT_EQ(o.angle, 0.0f);
  EXPECT_EQ(o.texture, 0);
  EXPECT_EQ(o.visible, 1);
  EXPECT_EQ(o.vx, 0.0f);
  EXPECT_EQ(o.vy, 0.0f);
  EXPECT_EQ(o.heading, 0.0f);
  EXPECT_EQ(o.state, 0);
  EXPECT_EQ(o.timer, 0);
  EXPECT_EQ(o.side, 2);
  EXPECT_EQ(o.initialised, 0);
  EXPECT_EQ(o.target, -1);
  EXPECT_EQ(o.facing, 1);
  EXPECT_EQ(o.animTick, 0);
  EXPECT_EQ(o.strength, 0.5f);
  EXPECT_EQ(o.active, 1);
  // Left as the slot held them.
  EXPECT_EQ(o.color, 0x12345678u);
  EXPECT_EQ(o.srcX, 11);
  EXPECT_EQ(o.srcY, 12);
  EXPECT_EQ(o.srcW, 13);
  EXPECT_EQ(o.srcH, 14);
  EXPECT_EQ(o.additive, 1);
  EXPECT_EQ(o.listed, 0);

  // After a reset the next spawn is slot 0 again, the slot the submarine relies on.
  ResetObjectPool();
  SpawnObject(0.0f, 0.0f, 0.0f, Submarine, 1, 0, 0.0f);
  EXPECT_EQ(Slot(0).kind, Submarine);
  EXPECT_EQ(CountActive(Submarine), 1);
  EXPECT_EQ(CountActive(InertKind) + CountActive(Burst), 0);
}

TEST_F(PoolTest, ResetStartsTheGameValuesAndKeepsScrollAndSurfaceTick) {
  ObjectPool.health = 3;
  ObjectPool.sinking = 1;
  ObjectPool.sinkFrames = 250;
  ObjectPool.killCount = 40;
  ObjectPool.scrollX = -320;
  ObjectPool.surfaceTick = 3;
  for (int i = 0; i < 5; ++i) SpawnObject(0.0f, 0.0f, 0.0f, Piranha, 3, 0, 1.0f);
  ResetObjectPool();
  EXPECT_EQ(ObjectPool.health, 765);
  EXPECT_EQ(ObjectPool.sinking, 0);
  EXPECT_EQ(ObjectPool.sinkFrames, 0);
  EXPECT_EQ(ObjectPool.killCount, 0);
  EXPECT_EQ(ObjectPool.scrollX, -320);
  EXPECT_EQ(ObjectPool.surfaceTick, 3);
  EXPECT_EQ(CountActive(Piranha), 0);
  EXPECT_EQ(Slot(4).kind, Piranha);  // freed, not cleared
}

TEST_F(PoolTest, TheSpawnBeyondAFullPoolChangesNothing) {
  ResetObjectPool();
  for (int i = 0; i < PoolSize; ++i)
    SpawnObject(static_cast<float>(i), 0.0f, 0.0f, Piranha, 3, 0, 1.0f);
  EXPECT_EQ(CountActive(Piranha), PoolSize);
  static ObjectPoolRecord before;
  std::memcpy(&before, &ObjectPool, sizeof ObjectPool);
  SpawnObject(-1.0f, -1.0f, -1.0f, Torpedo, 2, 1, 9.0f);
  EXPECT_EQ(std::memcmp(&before, &ObjectPool, sizeof ObjectPool), 0);
}

TEST_F(PoolTest, AnEmptyPoolDrawsNothing) {
  ResetObjectPool();
  EXPECT_TRUE(Step().empty());
  EXPECT_EQ(ObjectPool.drawCount, 0);
  for (int32_t entry : ObjectPool.drawList) EXPECT_EQ(entry, -1);
}

TEST_F(PoolTest, HiddenObjectsAreUpdatedButNotDrawn) {
  ResetObjectPool();
  SpawnMarked(0.0f, 0.0f, 0.0f, 1);
  SpawnMarked(0.0f, 0.0f, 0.0f, 2);
  Slot(0).visible = 0;
  EXPECT_EQ(Marks(Step()), std::vector<int>{2});
  EXPECT_EQ(ObjectPool.drawCount, 1);
}

TEST_F(PoolTest, AnObjectFreedInThePassIsDrawnOnceMore) {
  ResetObjectPool();
  // A bubble just below the top rises above -16 in its first update and frees itself.
  SpawnObject(0.0f, -16.5f, 0.0f, Bubble, 0, 0, 0.0f);
  const std::vector<Sprite> first = Step();
  EXPECT_FALSE(Slot(0).active);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].srcX, 225);
  EXPECT_EQ(first[0].alpha(), 112);
  EXPECT_TRUE(Step().empty());
}

TEST_F(PoolTest, ASlotReclaimedInThePassKeepsTheFreedObjectsPlaceAndLook) {
  ResetObjectPool();
  // Slot 0: a burst in its last update (it also throws a bubble into slot 2 and frees
  // itself). Slot 1: a torpedo whose cycle comes round, so it leaves a bubble, which takes
  // slot 0 once the burst has freed it.
  SpawnObject(-50.0f, -100.0f, 0.0f, Burst, 0, 0, 1.0f);
  Slot(0).facing = 1;
  Slot(0).timer = 24;
  Slot(0).angle = 3.0f;
  Slot(0).scaleX = Slot(0).scaleY = 2.2f;
  SpawnObject(60.0f, -80.0f, 0.0f, Torpedo, 2, 0, 0.0f);
  Slot(1).timer = 15;
  Slot(1).srcW = 32;
  Slot(1).srcH = 16;

  const std::vector<Sprite> first = Step();
  EXPECT_EQ(Slot(0).kind, Bubble);
  EXPECT_EQ(Slot(0).timer, 0);  // not updated yet
  EXPECT_EQ(Slot(2).kind, Bubble);
  EXPECT_EQ(Slot(2).timer, 2);  // spawned above the burst's slot: updated in this pass
  ASSERT_EQ(ObjectPool.drawCount, 3);
  ASSERT_EQ(first.size(), 3u);
  // Depth keys: slot 0 (the new bubble at depth 0), slot 1, slot 2; the burst's own last
  // look is gone from this frame.
  EXPECT_EQ(ObjectPool.drawList[0], 0);
  const Sprite& reclaimed = first[0];
  EXPECT_EQ(reclaimed.srcX, 129);  // the burst's rectangle, colour and blend
  EXPECT_EQ(reclaimed.srcY, 209);
  EXPECT_EQ(reclaimed.srcW, 30);
  EXPECT_EQ(reclaimed.color, 0xFF0A0402u);
  EXPECT_TRUE(reclaimed.additive);
  EXPECT_FLOAT_EQ(reclaimed.width, 30.0f);  // at the bubble's scale 1 and angle 0
  EXPECT_FLOAT_EQ(reclaimed.centreX, 60.0f);  // at the bubble's position (scrollX 0)
  EXPECT_FLOAT_EQ(reclaimed.centreY, 80.0f);

  const std::vector<Sprite> second = Step();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(ObjectPool.drawList[0], 0);
  EXPECT_EQ(second[0].srcX, 225);  // now it looks like itself
  EXPECT_EQ(second[0].srcY, 65);
  EXPECT_FALSE(second[0].additive);
}

TEST_F(PoolTest, ObjectsSpawnedAboveTheRunningSlotRunInThePassAndBelowItInTheNext) {
  ResetObjectPool();
  // Slot 0 free; slot 1: a torpedo about to leave a bubble, which takes slot 0; slot 2: a
  // burst that throws one, which takes slot 3.
  SpawnObject(0.0f, 0.0f, 0.0f, InertKind, 0, 0, 0.0f);
  SpawnObject(0.0f, -100.0f, 0.0f, Torpedo, 2, 0, 0.0f);
  Slot(1).timer = 15;
  SpawnObject(0.0f, -100.0f, 0.0f, Burst, 0, 1, 1.0f);
  Slot(2).timer = 4;
  FreeObject(0);
  Step();
  EXPECT_EQ(Slot(0).kind, Bubble);
  EXPECT_EQ(Slot(0).timer, 0);
  EXPECT_EQ(Slot(3).kind, Bubble);
  EXPECT_EQ(Slot(3).timer, 2);
  Step();
  EXPECT_EQ(Slot(0).timer, 2);
  EXPECT_EQ(Slot(3).timer, 4);
}

}  // namespace
