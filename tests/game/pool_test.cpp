// SPDX-License-Identifier: MIT
// The pool: which slot a spawn takes, what spawning, freeing and restyling a slot write and
// what they leave, the pass that gathers the drawable objects, and the order and placement
// of the drawing.
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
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

// Every field of a record, one a line, so that a comparison names the fields that differ.
std::string Fields(const GameObject& o) {
  std::ostringstream out;
  out.precision(9);
  out << "x " << o.x << "\ny " << o.y << "\nz " << o.z << "\nscaleX " << o.scaleX << "\nscaleY "
      << o.scaleY << "\nangle " << o.angle << "\ntexture " << o.texture << "\ncolor " << std::hex
      << o.color << std::dec << "\nsrcX " << o.srcX << "\nsrcY " << o.srcY << "\nsrcH " << o.srcH
      << "\nsrcW " << o.srcW << "\nvisible " << +o.visible << "\nadditive " << +o.additive
      << "\nlisted " << +o.listed << "\nvx " << o.vx << "\nvy " << o.vy << "\nheading "
      << o.heading << "\nkind " << o.kind << "\nstate " << o.state << "\ntimer " << o.timer
      << "\nside " << o.side << "\ninitialised " << o.initialised << "\ntarget " << o.target
      << "\nfacing " << +o.facing << "\nanimTick " << o.animTick << "\nstrength " << o.strength
      << "\nactive " << +o.active << "\n";
  return out.str();
}

// A dying piranha, hidden, with a value of its own in every field.
constexpr GameObject kOldPiranha = {
    .x = -1.5f, .y = -2.5f, .z = -3.5f, .scaleX = 4.5f, .scaleY = 5.5f, .angle = 6.5f,
    .texture = 7, .color = 0x12345678u, .srcX = 9, .srcY = 10, .srcH = 11, .srcW = 12,
    .visible = 0, .additive = 1, .listed = 0, .vx = 13.5f, .vy = 14.5f, .heading = 15.5f,
    .kind = Piranha, .state = Dying, .timer = 17, .side = 3, .initialised = 1, .target = 19,
    .facing = 0, .animTick = 20, .strength = 21.5f, .active = 1};

// The slot each spawn takes (-1: none, the pool is full), found by the flag that came on.
int32_t SpawnInertAndFindSlot() {
  bool wasActive[PoolSize];
  for (int32_t i = 0; i < PoolSize; ++i) wasActive[i] = ObjectPool.slots[i].active;
  SpawnObject(0.0f, 0.0f, 0.0f, InertKind, 0, 0, 0.0f);
  for (int32_t i = 0; i < PoolSize; ++i)
    if (ObjectPool.slots[i].active && !wasActive[i]) return i;
  return -1;
}

TEST_F(PoolTest, SpawnTakesTheLowestFreeSlot) {
  struct Case {
    const char* what;
    int spawnedFirst;             // objects spawned into the fresh pool
    std::vector<int32_t> freed;   // then these slots freed, in this order
    std::vector<int32_t> taken;   // the slots the next spawns take
  };
  const Case cases[] = {
      {"a fresh pool fills from slot 0", 0, {}, {0, 1, 2}},
      {"the lowest hole first, not the last freed", 6, {4, 1, 3}, {1, 3, 4, 6, 7}},
      {"a slot freed twice is taken once", 4, {2, 2}, {2, 4}},
      {"holes either side of slot 64, and the last slot", PoolSize, {1023, 64, 63},
       {63, 64, 1023, -1, -1}},
      {"a full pool takes nothing", PoolSize, {}, {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    ResetObjectPool();
    for (int i = 0; i < c.spawnedFirst; ++i) SpawnInertAndFindSlot();
    for (int32_t slot : c.freed) FreeObject(slot);
    std::vector<int32_t> taken;
    for (size_t i = 0; i < c.taken.size(); ++i) taken.push_back(SpawnInertAndFindSlot());
    EXPECT_EQ(taken, c.taken);
  }
}

// A behaviour's spawn in the middle of the pass takes the lowest free slot too: the bubble
// a torpedo leaves on the last step of its cycle.
TEST_F(PoolTest, ASpawnInThePassTakesTheLowestFreeSlot) {
  struct Case {
    const char* what;
    int32_t occupied;             // the first this many slots hold objects without behaviour
    std::vector<int32_t> freed;   // then these are freed
    int32_t torpedo;              // the slot the torpedo takes from there
    int32_t bubble;
  };
  const Case cases[] = {
      {"a hole below the torpedo", 8, {5, 2}, 2, 5},
      {"either side of slot 64", 70, {64, 63}, 63, 64},
      {"no hole: after the last object", 8, {}, 8, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    ResetObjectPool();
    for (int32_t i = 0; i < c.occupied; ++i) SpawnInertAndFindSlot();
    for (int32_t slot : c.freed) FreeObject(slot);
    SpawnObject(0.0f, -100.0f, 0.0f, Torpedo, 2, 0, 0.0f);
    ASSERT_EQ(Slot(c.torpedo).kind, Torpedo);
    Slot(c.torpedo).timer = 15;
    Step();
    EXPECT_EQ(Slot(c.bubble).kind, Bubble);
    EXPECT_TRUE(Slot(c.bubble).active);
  }
}

// What each operation writes into a slot that held the piranha above (or the same piranha
// still shown), and what it leaves.
TEST_F(PoolTest, SpawnFreeAndRestyleWriteTheirFieldsAndKeepTheRest) {
  GameObject shownPiranha = kOldPiranha;
  shownPiranha.visible = 1;
  struct Case {
    const char* what;
    GameObject before;                // slot 0
    std::function<void()> operation;  // on slot 0
    GameObject expected;
  };
  const Case cases[] = {
      {"a burst spawned into the freed slot: its look stays the piranha's until it runs",
       kOldPiranha,
       [] {
         FreeObject(0);
         SpawnObject(4.0f, 5.0f, 6.0f, Burst, 2, 1, 0.5f);
       },
       {.x = 4.0f, .y = 5.0f, .z = 6.0f, .scaleX = 1.0f, .scaleY = 1.0f, .angle = 0.0f,
        .texture = 0, .color = 0x12345678u, .srcX = 9, .srcY = 10, .srcH = 11, .srcW = 12,
        .visible = 1, .additive = 1, .listed = 0, .vx = 0.0f, .vy = 0.0f, .heading = 0.0f,
        .kind = Burst, .state = 0, .timer = 0, .side = 2, .initialised = 0, .target = -1,
        .facing = 1, .animTick = 0, .strength = 0.5f, .active = 1}},
      {"freeing clears the flag alone: the object stays shown for this frame", shownPiranha,
       [] { FreeObject(0); },
       {.x = -1.5f, .y = -2.5f, .z = -3.5f, .scaleX = 4.5f, .scaleY = 5.5f, .angle = 6.5f,
        .texture = 7, .color = 0x12345678u, .srcX = 9, .srcY = 10, .srcH = 11, .srcW = 12,
        .visible = 1, .additive = 1, .listed = 0, .vx = 13.5f, .vy = 14.5f, .heading = 15.5f,
        .kind = Piranha, .state = Dying, .timer = 17, .side = 3, .initialised = 1,
        .target = 19, .facing = 0, .animTick = 20, .strength = 21.5f, .active = 0}},
      {"restyling writes the look, width before height", kOldPiranha,
       [] {
         SetObjectVisual(0, 30.0f, -40.0f, 8.0f, 2.0f, 0.25f, 1.5f, 0, 0xFF0A0402u, 129, 209,
                         30, 20, 1, 0);
       },
       {.x = 30.0f, .y = -40.0f, .z = 8.0f, .scaleX = 2.0f, .scaleY = 0.25f, .angle = 1.5f,
        .texture = 0, .color = 0xFF0A0402u, .srcX = 129, .srcY = 209, .srcH = 20, .srcW = 30,
        .visible = 1, .additive = 0, .listed = 0, .vx = 13.5f, .vy = 14.5f, .heading = 15.5f,
        .kind = Piranha, .state = Dying, .timer = 17, .side = 3, .initialised = 1,
        .target = 19, .facing = 0, .animTick = 20, .strength = 21.5f, .active = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjectPool();
    Slot(0) = c.before;
    c.operation();
    EXPECT_EQ(Fields(Slot(0)), Fields(c.expected));
  }
}

TEST_F(PoolTest, PlacesTheSpriteByCentreScrollAndDepth) {
  struct Case {
    const char* what;
    float x, y, z, scaleX, scaleY;
    int32_t srcW, srcH, scrollX;
    float left, top, width, height;
  };
  const Case cases[] = {
      {"centred on the field's origin", 0, 0, 0, 1, 1, 32, 16, 0, -16, -8, 32, 16},
      {"higher is further up the screen", 10, -100, 0, 1, 1, 16, 8, 0, 2, 96, 16, 8},
      {"depth 8 moves it down", 10, -100, 8, 1, 1, 16, 8, 0, 2, 104, 16, 8},
      {"depth -8 moves it up", 10, -100, -8, 1, 1, 16, 8, 0, 2, 88, 16, 8},
      {"scaled about its centre", 50, -120, 8, 2, 0.5f, 32, 16, -100, 118, 124, 64, 8},
      {"the camera at its right end", -480, -16, 0, 1, 1, 32, 16, -640, 144, 8, 32, 16},
      {"an odd rectangle's half", 0, 0, 0, 1, 1, 15, 9, 0, -7.5f, -4.5f, 15, 9},
      {"a burst's scale", 100, -50, 1, 2.2f, 2.2f, 30, 30, 0, 67, 18, 66, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetObjectPool();
    ObjectPool.scrollX = c.scrollX;
    SpawnObject(c.x, c.y, c.z, InertKind, 0, 0, 0.0f);
    SetObjectVisual(0, c.x, c.y, c.z, c.scaleX, c.scaleY, 0.0f, 0, 0xFFFFFFFFu, 0, 0, c.srcW,
                    c.srcH, 1, 0);
    const std::vector<Sprite> sprites = Step();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_NEAR(sprites[0].left, c.left, 1e-3);
    EXPECT_NEAR(sprites[0].top, c.top, 1e-3);
    EXPECT_NEAR(sprites[0].width, c.width, 1e-3);
    EXPECT_NEAR(sprites[0].height, c.height, 1e-3);
  }
}

TEST_F(PoolTest, DrawsTheRectangleColourAndBlendItHoldsWithNearestTexels) {
  ResetObjectPool();
  SpawnObject(50.0f, -120.0f, 8.0f, InertKind, 0, 0, 0.0f);
  SetObjectVisual(0, 50.0f, -120.0f, 8.0f, 2.0f, 0.5f, 0.0f, 0, 0x80112233u, 40, 24, 32, 16, 1,
                  1);
  const std::vector<Sprite> sprites = Step();
  ASSERT_EQ(sprites.size(), 1u);
  const Sprite& s = sprites[0];
  EXPECT_EQ(s.srcX, 40);
  EXPECT_EQ(s.srcY, 24);
  EXPECT_EQ(s.srcW, 32);
  EXPECT_EQ(s.srcH, 16);
  EXPECT_EQ(s.color, 0x80112233u);
  EXPECT_TRUE(s.additive);
  EXPECT_EQ(mem.graphics.Device()->stageState(0, platform::gfx::TextureStageState::MagFilter),
            platform::gfx::FilterPoint);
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
  // The first spawn of a game takes slot 0, the slot the submarine relies on.
  SpawnObject(0.0f, 0.0f, 0.0f, Submarine, 1, 0, 0.0f);
  EXPECT_EQ(Slot(0).kind, Submarine);
  EXPECT_EQ(CountActive(Submarine), 1);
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
