// SPDX-License-Identifier: MIT
// Piranhas hunt the submarine in short straight darts, lunge when within reach, bite on an
// overlap, and fade out in a shower of bursts once torpedoes have worn them down.
#include "audio/sound.h"
#include "game/behaviours.h"
#include "game/collision.h"
#include "game/object_pool.h"
#include "game/random.h"

namespace {

// Aims at the submarine's slot: a whole-degree heading and a unit velocity towards it.
void Aim(GameObject& fish) {
  fish.target = 0;
  const GameObject& target = ObjectPool.slots[fish.target];
  int32_t heading = AngleTo(fish.x, -fish.y, target.x, -target.y);
  heading = (heading + 180) % 360;
  MoveAlongAngle(static_cast<float>(heading), fish.vx, fish.vy, 1.0f);
  // From here on 90 means moving right, 270 left, 180 up and 360 down.
  fish.heading = static_cast<float>(360 - heading % 360);
}

void RunIdle(GameObject& fish) {
  --fish.timer;
  if (fish.timer > 0) return;
  Aim(fish);
  fish.timer = 30 + rng::rand() % 5;
  fish.state = Dart;
}

void RunDart(GameObject& fish) {
  --fish.timer;
  if (fish.timer <= 0) {
    fish.timer = 10 + rng::rand() % 5;
    fish.vx = 0.0f;
    fish.vy = 0.0f;
    fish.state = Idle;
    return;
  }
  // The reach is horizontal (and in depth): elevation does not count.
  const GameObject& target = ObjectPool.slots[fish.target];
  const float distance = Distance(fish.x, fish.z, target.x, target.z);
  const float ownHalf = static_cast<float>(fish.srcW) * fish.scaleX / 2.0f;
  const float targetHalf = static_cast<float>(target.srcW) * target.scaleX / 2.0f;
  const float reach = ownHalf + targetHalf;
  if (distance <= reach) {
    fish.timer = 15;
    fish.state = Bite;
  }
}

void RunBite(int32_t index, GameObject& fish) {
  if (FindOverlap(index, 1) >= 0) {
    const float twice = 2.0f * fish.vx;
    SpawnObject(fish.x + twice, fish.y, fish.z, Burst, 2, 0, 1.0f);
    PlaySound(4);
    const float damage = 30.0f * fish.scaleX;
    const float left = static_cast<float>(ObjectPool.health) - damage;
    ObjectPool.health = static_cast<int32_t>(left);
    if (ObjectPool.health <= 0) {
      PlaySound(3);
      ObjectPool.health = 0;
      ObjectPool.sinking = 1;
    }
    fish.timer = 0;
  }
  --fish.timer;
  // The last five frames of the lunge take a double step.
  if (fish.timer < 5) {
    fish.x = fish.x + fish.vx;
    fish.y = fish.y + fish.vy;
  }
  if (fish.timer <= 0) {
    fish.timer = 60;
    fish.vx = 0.0f;
    fish.vy = 0.0f;
    fish.state = Idle;
  }
}

void Appear(int32_t index, GameObject& fish) {
  const int32_t quarter = static_cast<int32_t>(fish.heading / 90.0f) % 4;
  const int32_t row = (quarter / 2) * 32 + 65;
  const int32_t column = (fish.animTick / 10) * 32 + 1;

  // Dying: from opaque white to transparent red.
  const uint32_t t = static_cast<uint32_t>(fish.timer) & 0xFFu;
  const uint32_t color =
      fish.state == Dying ? (t << 24) | (0xFFu << 16) | (t << 8) | t : 0xFFFFFFFFu;
  SetObjectVisual(index, fish.x, fish.y, fish.z, fish.scaleX, fish.scaleY, 0.0f, 0, color,
                  column, row, 30, 30, fish.visible, 0);
  if (fish.state != Dying) return;

  fish.timer -= 5;
  if (fish.timer < 50 && fish.timer % 3 == 0) {
    const int32_t jitterX = rng::rand() % 51 - 25;
    const int32_t jitterY = rng::rand() % 51 - 25;
    SpawnObject(fish.x + static_cast<float>(jitterX), fish.y + static_cast<float>(jitterY),
                fish.z, Burst, 0, 0, fish.scaleX);
  }
  if (fish.timer < 1) {
    ++ObjectPool.killCount;
    FreeObject(index);
  }
}

}  // namespace

void UpdatePiranha(int32_t index) {
  GameObject& fish = ObjectPool.slots[index];
  if (!fish.initialised) {
    // Its strength fixes its size for good.
    fish.scaleX = fish.strength;
    fish.scaleY = fish.strength;
    fish.initialised = 1;
  }
  fish.animTick = (fish.animTick + 1) % 20;
  fish.x = fish.x + fish.vx;
  fish.y = fish.y + fish.vy;

  switch (fish.state) {
    case Idle:
      RunIdle(fish);
      break;
    case Dart:
      RunDart(fish);
      break;
    case Bite:
      RunBite(index, fish);
      break;
    case Dying:
      fish.vx = 0.0f;
      fish.vy = 0.0f;
      break;
    default:
      break;
  }

  Appear(index, fish);
}
