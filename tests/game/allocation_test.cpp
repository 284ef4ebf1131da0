// SPDX-License-Identifier: MIT
// Play allocates nothing: many steps of a full pool on the memory platform with its
// recording off, counted by a replacement of the global allocation functions.
#include "tests/game/game_fixture.h"
#include "tests/game/long_game.h"
#include "tests/support/allocation_counter.h"

namespace {

using testsupport::allocations;
using testsupport::counting;
using AllocationTest = GameTest;

TEST_F(AllocationTest, TenThousandStepsOfAFullPoolAllocateNothing) {
  long_game::Build(7);
  mem.SetRecording(false);
  // The counter sees allocations at all.
  counting = true;
  {
    void* volatile probe = ::operator new(16);
    ::operator delete(probe);
  }
  counting = false;
  ASSERT_EQ(allocations.load(), 1);
  allocations = 0;

  int32_t fullSteps = 0;
  int32_t hits = 0;
  counting = true;
  for (int step = 1; step <= 10000; ++step) {
    // Fire and dash now and then while steering about, and keep the pool topped up with
    // piranhas as the play scene's schedule does.
    InputState.current.direction = static_cast<int8_t>(1 + (step / 97) % 9);
    InputState.pressed.buttonA = step % 7 == 0;
    InputState.pressed.buttonB = step % 301 == 0;
    if (step % 1000 == 0) ObjectPool.health = 765;
    BeginFrame();
    UpdateObjects();
    DrawObjects();
    EndFrame();
    PresentFrame();
    fullSteps += ObjectPool.drawCount >= PoolSize - 1;
    int32_t free = 0;
    for (const GameObject& o : ObjectPool.slots) free += !o.active;
    for (; free > 0; --free) {
      SpawnObject(ObjectPool.scrollX - 128.0f, -32.0f - static_cast<float>(step % 220), 0.0f,
                  Piranha, 3, 0, 1.0f);
    }
    hits = ObjectPool.killCount;
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // It really played: full frames drawn, piranhas killed.
  EXPECT_GT(fullSteps, 5000);
  EXPECT_GT(hits, 0);
}

}  // namespace
