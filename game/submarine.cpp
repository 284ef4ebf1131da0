// SPDX-License-Identifier: MIT
// The player's submarine: thrust, torpedoes, the dash, the bubble trail, inertia, the camera,
// repair near the surface, and the sinking once the hull strength is gone.
#include "audio/sound.h"
#include "game/behaviours.h"
#include "game/object_pool.h"
#include "game/random.h"
#include "input/input.h"

namespace {

// Advances the player's submarine by one frame. Steer or, once ObjectPool.sinking is set, Sink
// adjusts the velocity and spawns effects; UpdateSubmarine then damps the velocity, moves the
// hull, sets the camera, bounds the position, mends the hull and draws. Directions are laid out as
// on a numeric keypad with 5 neutral, so 7 counts as both left and up.
bool IsLeft(int32_t direction) { return direction == 1 || direction == 4 || direction == 7; }
bool IsRight(int32_t direction) { return direction == 3 || direction == 6 || direction == 9; }
bool IsDown(int32_t direction) { return direction == 1 || direction == 2 || direction == 3; }
bool IsUp(int32_t direction) { return direction == 7 || direction == 8 || direction == 9; }

void Steer(GameObject& sub) {
  const int32_t direction = InputState.current.direction;

  // Buttons are handled before the direction, so a shot or dash in the frame of a turn still goes
  // the way the submarine faced before.
  if (InputState.pressed.buttonA) {
    PlaySound(2);
    SpawnObject(sub.x, sub.y - 8.0f, sub.z - 8.0f, Torpedo, 2, sub.facing, 0.0f);
    SpawnObject(sub.x, sub.y - 8.0f, sub.z + 8.0f, Torpedo, 2, sub.facing, 0.0f);
  }
  if (InputState.pressed.buttonB) {
    PlaySound(2);
    SpawnObject(sub.x, sub.y, sub.z, Burst, 0, 0, 2.0f);
    // Drag wears the push down by a tenth a frame: 13.5 units in the first frame, about 135 in
    // all.
    sub.vx = sub.vx + (sub.facing == 1 ? -15.0f : 15.0f);
  }
  if (direction != 5 && sub.timer % 10 == 0) {
    // Separate statements fix which draw is x and which is y; as arguments of one call their order
    // would be unspecified, and a seed could play differently.
    const int32_t jitterX = rng::rand() % 11 - 5;
    const int32_t jitterY = rng::rand() % 11 - 5;
    const float behind = sub.facing == 0 ? sub.x - 24.0f : sub.x + 24.0f;
    SpawnObject(behind + static_cast<float>(jitterX), sub.y + static_cast<float>(jitterY),
                sub.z, Bubble, 0, 0, 0.0f);
  }
  if (IsLeft(direction)) {
    sub.vx = sub.vx - 0.4f;
    sub.facing = 1;
  } else if (IsRight(direction)) {
    sub.vx = sub.vx + 0.4f;
    sub.facing = 0;
  }
  if (IsDown(direction)) {
    sub.vy = sub.vy - 0.2f;
  } else if (IsUp(direction)) {
    sub.vy = sub.vy + 0.2f;
  }
}

void Sink(GameObject& sub) {
  ++ObjectPool.sinkFrames;
  // Flickers through frames 101 to 200, then stays hidden; the caller still moves and submits the
  // slot.
  if (ObjectPool.sinkFrames > 100) sub.visible = !sub.visible;
  if (ObjectPool.sinkFrames > 200) {
    sub.visible = 0;
    sub.side = 0;
    return;
  }
  sub.vy = sub.vy - 0.2f;
  if (sub.timer % 5 == 0) {
    const int32_t jitterX = rng::rand() % 51 - 25;
    const int32_t jitterY = rng::rand() % 51 - 25;
    SpawnObject(sub.x + static_cast<float>(jitterX), sub.y + static_cast<float>(jitterY), sub.z,
                Burst, 0, 0, 2.0f);
  }
}

}  // namespace

void UpdateSubmarine(int32_t index) {
  GameObject& sub = ObjectPool.slots[index];
  sub.side = 1;
  // 30 is a multiple of 5 and 10, so the burst, bubble and picture rhythms wrap without a jump.
  sub.timer = (sub.timer + 1) % 30;

  if (!ObjectPool.sinking) {
    Steer(sub);
  } else {
    Sink(sub);
  }

  // Drag also sets the top speed: v = 0.9 (v + 0.4) settles at 3.6 sideways, and likewise at 1.8
  // vertically.
  sub.vx = sub.vx * 0.9f;
  sub.vy = sub.vy * 0.9f;
  sub.x = sub.x + sub.vx;
  sub.y = sub.y + sub.vy;

  // The camera follows the centre, from the move and before the submarine is held in.
  int32_t scroll = static_cast<int32_t>(sub.x - 160.0f);
  if (scroll < -640) scroll = -640;
  if (scroll > 0) scroll = 0;
  ObjectPool.scrollX = scroll;

  if (sub.x < -608.0f) sub.x = -608.0f;
  if (sub.x > 288.0f) sub.x = 288.0f;

  // Near the surface the hull is mended, one point every fifth frame.
  if (sub.y > -24.0f) {
    ObjectPool.surfaceTick = (ObjectPool.surfaceTick + 1) % 5;
    if (ObjectPool.surfaceTick == 0) ++ObjectPool.health;
    if (ObjectPool.health > 765) ObjectPool.health = 765;
  }

  if (sub.y > -16.0f) sub.y = -16.0f;
  if (sub.y < -208.0f) sub.y = -208.0f;

  SetObjectVisual(index, sub.x, sub.y, sub.z, 1.0f, 1.0f, 0.0f, 0, 0xFFFFFFFFu,
                  (sub.timer / 10) * 64 + 1, sub.facing * 32 + 1, 62, 30, sub.visible, 0);
}
