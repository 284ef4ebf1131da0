// SPDX-License-Identifier: MIT
// One play step with all 1024 slots of the pool in use, as a long game leaves them.
#include <benchmark/benchmark.h>

#include <cstring>

#include "audio/sound.h"
#include "game/object_pool.h"
#include "game/random.h"
#include "gfx/render_device.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "scenes/play.h"
#include "tests/game/long_game.h"
#include "tests/support/sound_format.h"

namespace {

// The memory platform with a device and the five sound slots, recording off so that the
// platform's side of a step allocates and keeps nothing.
class BenchPlatform {
 public:
  // The platform's services go in before the device and the sounds are created. Recording is
  // switched off last, once the set-up is over.
  BenchPlatform() {
    platform::Install(mem.Services());
    CreateRenderDevice();
    textureSlots[0].width = 256;
    textureSlots[0].height = 256;
    InitSound();
    for (int32_t slot = 0; slot < 5; ++slot) CreateSlotBuffer(slot, 64, TinyPcmFormat());
    InputState.current.direction = 5;
    mem.SetRecording(false);
  }
  // Undoes the set-up in reverse, with the platform uninstalled last. The library may run a
  // benchmark function several times, and each run builds and tears down its own BenchPlatform.
  ~BenchPlatform() {
    ReleaseSounds();
    ReleaseRenderDevice();
    platform::Uninstall();
  }

  // As a member it outlives the destructor's body, so the releases there still have it to work
  // with.
  platform::memory::MemoryPlatform mem;
};

ObjectPoolRecord snapshot;

// Seeds the generator before the pool is built, so that runs start from the same objects, then
// times the given step between BeginFrame and EndFrame. Those two calls are part of each measured
// time.
template <typename Step>
void RunFullPool(benchmark::State& state, Step step) {
  BenchPlatform bench;
  rng::srand(1);
  long_game::Build(1);
  std::memcpy(&snapshot, &ObjectPool, sizeof ObjectPool);
  for (auto _ : state) {
    state.PauseTiming();
    // A step changes the pool, so the saved copy is put back before each one; otherwise later
    // iterations would measure a different load. The clock is stopped while copying.
    std::memcpy(&ObjectPool, &snapshot, sizeof ObjectPool);
    state.ResumeTiming();
    BeginFrame();
    step();
    EndFrame();
    benchmark::ClobberMemory();
  }
  // Read once after the loop, so it reports the last step and not a sum.
  state.counters["drawn"] = ObjectPool.drawCount;
}

// The play scene's step: schedule, backdrop, objects, health bar. Out of line, so that a
// profiler (valgrind --toggle-collect='*FullPoolStep*') counts exactly one step per call.
[[gnu::noinline]] void FullPoolStep() {
  // Set again on each call, so that a step always enters the scene in the same state and at the
  // same frame, whatever the previous one left behind.
  playState = Playing;
  playFrame = 8000;
  PlayScene();
}

void BM_FullPoolStep(benchmark::State& state) { RunFullPool(state, [] { FullPoolStep(); }); }
BENCHMARK(BM_FullPoolStep)->Unit(benchmark::kMicrosecond);

// The pool's part alone.
void BM_PoolUpdateAndDraw(benchmark::State& state) {
  RunFullPool(state, [] {
    UpdateObjects();
    DrawObjects();
  });
}
BENCHMARK(BM_PoolUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The moves without the drawing; the gap between this and BM_PoolUpdateAndDraw is roughly the cost
// of DrawObjects.
void BM_PoolUpdate(benchmark::State& state) {
  RunFullPool(state, [] { UpdateObjects(); });
}
BENCHMARK(BM_PoolUpdate)->Unit(benchmark::kMicrosecond);

// A device that keeps its states and draws nothing: the step's cost without the memory
// platform's bookkeeping behind every device call.
class BareDevice final : public platform::gfx::Device {
 public:
  using Result = platform::Result;
  Result TestCooperativeLevel() override { return platform::Ok; }
  Result Reset(const platform::gfx::PresentParameters&) override { return platform::Ok; }
  Result Clear(uint32_t, const platform::Rect*, uint32_t, uint32_t, float, uint32_t) override {
    return platform::Ok;
  }
  Result BeginScene() override { return platform::Ok; }
  Result EndScene() override { return platform::Ok; }
  Result Present() override { return platform::Ok; }
  Result SetRenderState(platform::gfx::RenderState state, uint32_t value) override {
    // The mask keeps the index inside the 256 entries, and GetRenderState applies the same one, so
    // a value reads back from where it was stored.
    states_[static_cast<uint32_t>(state) & 255] = value;
    return platform::Ok;
  }
  Result GetRenderState(platform::gfx::RenderState state, uint32_t& value) override {
    value = states_[static_cast<uint32_t>(state) & 255];
    return platform::Ok;
  }
  Result SetTextureStageState(uint32_t stage, platform::gfx::TextureStageState state,
                              uint32_t value) override {
    stages_[stage & 7][static_cast<uint32_t>(state) & 31] = value;
    return platform::Ok;
  }
  Result GetTextureStageState(uint32_t stage, platform::gfx::TextureStageState state,
                              uint32_t& value) override {
    value = stages_[stage & 7][static_cast<uint32_t>(state) & 31];
    return platform::Ok;
  }
  Result SetTexture(uint32_t, platform::gfx::Texture* texture) override {
    texture_ = texture;
    return platform::Ok;
  }
  Result SetVertexShader(uint32_t format) override {
    format_ = format;
    return platform::Ok;
  }
  Result DrawPrimitiveUP(platform::gfx::PrimitiveType, uint32_t count, const void* vertices,
                         uint32_t) override {
    // Makes the vertex pointer count as used, so the compiler cannot drop the work behind it
    // although nothing is drawn.
    benchmark::DoNotOptimize(vertices);
    primitives_ += count;
    return platform::Ok;
  }
  Result SetViewport(const platform::gfx::Viewport&) override { return platform::Ok; }
  Result SetLight(uint32_t, const platform::gfx::Light&) override { return platform::Ok; }
  Result SetMaterial(const platform::gfx::Material&) override { return platform::Ok; }
  Result LightEnable(uint32_t, bool) override { return platform::Ok; }
  // Nothing to free: the object lives on the benchmark function's stack.
  void Release() override {}

  uint64_t primitives() const { return primitives_; }

 private:
  uint32_t states_[256] = {};
  uint32_t stages_[8][32] = {};
  platform::gfx::Texture* texture_ = nullptr;
  uint32_t format_ = 0;
  uint64_t primitives_ = 0;
};

void BM_PoolUpdateAndDrawBareDevice(benchmark::State& state) {
  BareDevice bare;
  RunFullPool(state, [&bare] {
    platform::gfx::Device* device = renderDevice;
    // Swapped in only around the pool's work. BeginFrame, EndFrame and the final
    // ReleaseRenderDevice thus still meet the device that BenchPlatform created.
    renderDevice = &bare;
    UpdateObjects();
    DrawObjects();
    renderDevice = device;
  });
  // Two triangles make a quad, and kAvgIterations divides by the iterations: 1200 primitives over
  // 3 steps give 600 quads, shown as 200.
  state.counters["quads"] =
      benchmark::Counter(static_cast<double>(bare.primitives() / 2), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolUpdateAndDrawBareDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
