// SPDX-License-Identifier: MIT
// Torpedoes, bubbles and bursts: the short-lived objects, each of which ends by freeing
// its own slot.
#include "audio/sound.h"
#include "game/behaviours.h"
#include "game/collision.h"
#include "game/object_pool.h"
#include "game/random.h"

void UpdateTorpedo(int32_t index) {
  GameObject& torpedo = ObjectPool.slots[index];
  torpedo.side = 2;
  torpedo.timer = (torpedo.timer + 1) % 16;
  if (torpedo.timer == 0) SpawnObject(torpedo.x, torpedo.y, torpedo.z, Bubble, 0, 0, 0.0f);

  // From rest, ever faster along its facing.
  if (torpedo.facing == 0) {
    torpedo.vx = torpedo.vx + 0.1f;
  } else {
    torpedo.vx = torpedo.vx - 0.1f;
  }
  torpedo.x = torpedo.x + torpedo.vx;

  const int32_t hit = FindOverlap(index, 3);
  if (hit >= 0) {
    const float twice = 2.0f * torpedo.vx;
    SpawnObject(torpedo.x + twice, torpedo.y, torpedo.z, Burst, 0, 0, 1.0f);
    PlaySound(1);
    FreeObject(index);
    GameObject& fish = ObjectPool.slots[hit];
    fish.strength = fish.strength - 1.0f;
    if (fish.strength <= 0.0f) {
      fish.state = Dying;
      fish.timer = 255;
    }
  }

  SetObjectVisual(index, torpedo.x, torpedo.y, torpedo.z, torpedo.scaleX, torpedo.scaleY, 0.0f,
                  0, 0xFFFFFFFFu, torpedo.facing * 32 + 192, (torpedo.timer / 4) * 16, 32, 16,
                  torpedo.visible, 0);

  // Out of the band the camera can show, with a margin.
  if (torpedo.x < -672.0f) FreeObject(index);
  if (torpedo.x > 352.0f) FreeObject(index);
}

void UpdateBubble(int32_t index) {
  GameObject& bubble = ObjectPool.slots[index];
  bubble.side = 0;
  bubble.timer += 2;  // its age
  bubble.y = bubble.y + 1.0f;
  bubble.scaleX = bubble.scaleX + 0.02f;
  bubble.scaleY = bubble.scaleY + 0.02f;

  int32_t alpha = 120 - 4 * bubble.timer;
  if (alpha < 0) alpha = 0;
  SetObjectVisual(index, bubble.x, bubble.y, bubble.z, bubble.scaleX, bubble.scaleY, 0.0f, 0,
                  (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu, 225,
                  (bubble.timer / 5) * 16 + 65, 14, 14, bubble.visible, 0);

  if (bubble.y > -16.0f) {
    FreeObject(index);
  } else if (bubble.timer > 30) {
    FreeObject(index);
  }
}

void UpdateBurst(int32_t index) {
  GameObject& burst = ObjectPool.slots[index];
  // In front of the submarine and the piranhas, behind the near torpedoes.
  burst.z = 1.0f;
  if (burst.facing == 0) {
    // One of 63 scattered turns, a whole number of radians.
    burst.angle = static_cast<float>(rng::rand() % 63);
    burst.facing = 1;
    burst.scaleX = burst.strength;
    burst.scaleY = burst.strength;
  }
  burst.scaleX = burst.scaleX + 0.05f;
  burst.scaleY = burst.scaleY + 0.05f;

  // From orange to a dim glow, added to what lies beneath.
  const int32_t t = burst.timer;
  const uint32_t red = static_cast<uint32_t>(250 - 10 * t) & 0xFFu;
  const uint32_t green = static_cast<uint32_t>(100 - 4 * t) & 0xFFu;
  const uint32_t blue = static_cast<uint32_t>(50 - 2 * t) & 0xFFu;
  const uint32_t color = 0xFF000000u | (red << 16) | (green << 8) | blue;
  SetObjectVisual(index, burst.x, burst.y, burst.z, burst.scaleX, burst.scaleY, burst.angle, 0,
                  color, (t / 5) * 32 + 1, 209, 30, 30, burst.visible, 1);

  ++burst.timer;
  if (burst.timer % 5 == 0) {
    const int32_t jitterX = rng::rand() % 11 - 5;
    const int32_t jitterY = rng::rand() % 11 - 5;
    SpawnObject(burst.x + static_cast<float>(jitterX), burst.y + static_cast<float>(jitterY),
                burst.z, Bubble, 0, 0, 0.0f);
  }
  if (burst.timer >= 25) FreeObject(index);
}
