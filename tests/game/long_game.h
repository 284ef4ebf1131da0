// SPDX-License-Identifier: MIT
// A pool as a long game leaves it: every one of the 1024 slots active, the kinds mixed
// through the slots the way spawning into freed slots mixes them. Shared by the tests and
// the benchmark.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/behaviours.h"
#include "game/collision.h"
#include "game/object_pool.h"

namespace long_game {

constexpr int32_t Piranhas = 900;
constexpr int32_t Torpedoes = 24;
constexpr int32_t Bubbles = 60;
constexpr int32_t Bursts = 39;
static_assert(1 + Piranhas + Torpedoes + Bubbles + Bursts == PoolSize);

// A small generator of its own, so that building the pool leaves rand() alone.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
  float Between(float low, float high) {
    return low + (high - low) * static_cast<float>(Next() & 0xFFFF) / 65535.0f;
  }
};

inline void AimAtSubmarine(GameObject& fish) {
  const GameObject& sub = ObjectPool.slots[0];
  const int32_t heading = (AngleTo(fish.x, -fish.y, sub.x, -sub.y) + 180) % 360;
  fish.vx = 0.0f;
  fish.vy = 0.0f;
  MoveAlongAngle(static_cast<float>(heading), fish.vx, fish.vy, 1.0f);
  fish.heading = static_cast<float>(360 - heading % 360);
  fish.target = 0;
}

inline void Build(uint32_t seed) {
  Random random{seed};
  std::memset(&ObjectPool, 0, sizeof ObjectPool);
  ResetObjectPool();

  int32_t kinds[PoolSize];
  int32_t n = 0;
  kinds[n++] = Submarine;
  for (int32_t i = 0; i < Piranhas; ++i) kinds[n++] = Piranha;
  for (int32_t i = 0; i < Torpedoes; ++i) kinds[n++] = Torpedo;
  for (int32_t i = 0; i < Bubbles; ++i) kinds[n++] = Bubble;
  for (int32_t i = 0; i < Bursts; ++i) kinds[n++] = Burst;
  for (int32_t i = PoolSize - 1; i > 1; --i) {  // slot 0 stays the submarine
    const int32_t j = 1 + random.Below(i);
    const int32_t kind = kinds[i];
    kinds[i] = kinds[j];
    kinds[j] = kind;
  }

  const float subX = -200.0f;
  const float subY = -120.0f;
  SpawnObject(subX, subY, 0.0f, Submarine, 1, 0, 0.0f);
  SetObjectVisual(0, subX, subY, 0.0f, 1.0f, 1.0f, 0.0f, 0, 0xFFFFFFFFu, 65, 1, 62, 30, 1, 0);
  ObjectPool.slots[0].timer = 12;
  ObjectPool.scrollX = static_cast<int32_t>(subX - 160.0f);

  for (int32_t i = 1; i < PoolSize; ++i) {
    const float x = subX + random.Between(-300.0f, 300.0f);
    const float y = random.Between(-251.0f, -32.0f);
    switch (kinds[i]) {
      case Piranha: {
        // Later in a game they are tougher; they have all gathered round the submarine.
        const float strength = static_cast<float>(1 + random.Below(4));
        SpawnObject(x, y, 0.0f, Piranha, 3, 0, strength);
        GameObject& fish = ObjectPool.slots[i];
        fish.initialised = 1;
        fish.animTick = random.Below(20);
        AimAtSubmarine(fish);
        const int32_t roll = random.Below(100);
        if (roll < 40) {
          fish.state = Idle;
          fish.timer = 1 + random.Below(60);
          fish.vx = fish.vy = 0.0f;
        } else if (roll < 75) {
          fish.state = Dart;
          fish.timer = 1 + random.Below(34);
        } else if (roll < 90) {
          // Lunging within reach, mostly above or below the submarine: a piranha that
          // meets it bites at once and rests, so few lungers overlap it at any time.
          fish.state = Bite;
          fish.timer = 1 + random.Below(15);
          fish.x = subX + random.Between(-40.0f, 40.0f);
          const float clear = 15.0f + 15.0f * strength + random.Between(0.0f, 60.0f);
          fish.y = random.Below(20) == 0 ? subY : subY + (random.Below(2) ? clear : -clear);
        } else {
          fish.state = Dying;
          fish.timer = 5 * (1 + random.Below(51));
          fish.vx = fish.vy = 0.0f;
        }
        SetObjectVisual(i, fish.x, fish.y, 0.0f, strength, strength, 0.0f, 0, 0xFFFFFFFFu, 1, 65,
                        30, 30, 1, 0);
        break;
      }
      case Torpedo: {
        const uint8_t facing = static_cast<uint8_t>(random.Below(2));
        const int32_t age = 1 + random.Below(30);
        SpawnObject(x, subY - 8.0f, random.Below(2) ? 8.0f : -8.0f, Torpedo, 2, facing, 0.0f);
        GameObject& torpedo = ObjectPool.slots[i];
        torpedo.timer = age % 16;
        torpedo.vx = (facing == 0 ? 0.1f : -0.1f) * static_cast<float>(age);
        SetObjectVisual(i, torpedo.x, torpedo.y, torpedo.z, 1.0f, 1.0f, 0.0f, 0, 0xFFFFFFFFu,
                        192 + 32 * facing, 0, 32, 16, 1, 0);
        break;
      }
      case Bubble: {
        const int32_t age = 2 * (1 + random.Below(14));
        SpawnObject(x, y, 0.0f, Bubble, 0, 0, 0.0f);
        ObjectPool.slots[i].timer = age;
        const float scale = 1.0f + 0.01f * static_cast<float>(age);
        SetObjectVisual(i, x, y, 0.0f, scale, scale, 0.0f, 0, 0x70FFFFFFu, 225, 65, 14, 14, 1, 0);
        break;
      }
      case Burst: {
        const int32_t age = random.Below(25);
        SpawnObject(x, y, 1.0f, Burst, 0, 1, 1.0f);
        GameObject& burst = ObjectPool.slots[i];
        burst.timer = age;
        burst.angle = static_cast<float>(random.Below(63));
        const float scale = 1.0f + 0.05f * static_cast<float>(age);
        SetObjectVisual(i, x, y, 1.0f, scale, scale, burst.angle, 0, 0xFFFA6432u, 1, 209, 30, 30,
                        1, 1);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace long_game
