// Play allocates nothing: many steps of a full pool on the memory platform with its
// recording off, counted by a replacement of the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/game_fixture.h"
#include "tests/game/long_game.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  const std::size_t align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// Kept out of line so that the compiler does not pair the frees below with the news above.
__attribute__((noinline)) void Deallocate(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Deallocate(p); }
void operator delete[](void* p) noexcept { Deallocate(p); }
void operator delete(void* p, std::size_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { Deallocate(p); }
void operator delete(void* p, std::align_val_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Deallocate(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Deallocate(p); }

namespace {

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
