// SPDX-License-Identifier: MIT
// The object pool: claiming, releasing and restyling slots, the per-frame behaviour pass,
// and drawing the visible objects from back to front.
#include "game/object_pool.h"

#include "game/behaviours.h"
#include "game/pass_index.h"
#include "gfx/quad_renderer.h"

ObjectPoolRecord ObjectPool;

namespace {

// The drawing-order key: the depth truncated toward zero. Depths beyond the integer range
// (and NaN) are kept out of range instead of being converted, so such an object is simply
// never placed, or placed first, as the key comparison has it.
int32_t DepthKey(float z) {
  if (!(z < 2147483648.0f)) return INT32_MAX;  // also NaN
  if (z <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(z);
}

// The free slot with the lowest index, -1 when every slot is in use.
int32_t LowestFreeSlot() {
  const int32_t noted = NotedFreeSlot();
  if (noted != -2) return noted;
  for (int32_t i = 0; i < PoolSize; ++i) {
    if (!ObjectPool.slots[i].active) return i;
  }
  return -1;
}

}  // namespace

void ResetObjectPool() {
  ObjectPool.health = 765;
  ObjectPool.sinking = 0;
  ObjectPool.sinkFrames = 0;
  ObjectPool.killCount = 0;
  for (int32_t i = 0; i < PoolSize; ++i) FreeObject(i);
}

void SpawnObject(float x, float y, float z, int32_t kind, int32_t side, uint8_t facing,
                 float strength) {
  const int32_t i = LowestFreeSlot();
  if (i < 0) return;  // the pool is full: nothing is spawned
  GameObject& o = ObjectPool.slots[i];
  // The look (colour, rectangle, blend) and the list flag stay as the slot held them;
  // the object's first update sets its look.
  o.x = x;
  o.y = y;
  o.z = z;
  o.scaleX = 1.0f;
  o.scaleY = 1.0f;
  o.angle = 0.0f;
  o.texture = 0;
  o.visible = 1;
  o.vx = 0.0f;
  o.vy = 0.0f;
  o.heading = 0.0f;
  o.kind = kind;
  o.state = 0;
  o.timer = 0;
  o.side = side;
  o.initialised = 0;
  o.target = -1;
  o.facing = facing;
  o.animTick = 0;
  o.strength = strength;
  o.active = 1;
  NoteSlot(i);
}

void FreeObject(int32_t index) {
  ObjectPool.slots[index].active = 0;
  NoteSlot(index);
}

void UpdateObjects() {
  ObjectPool.drawCount = 0;
  BeginPassIndex();
  for (int32_t i = 0; i < PoolSize; ++i) {
    GameObject& o = ObjectPool.slots[i];
    o.listed = 1;
    ObjectPool.drawList[i] = -1;
    if (!o.active) continue;

    SetPassSlot(i);
    switch (o.kind) {
      case Submarine:
        UpdateSubmarine(i);
        break;
      case Torpedo:
        UpdateTorpedo(i);
        break;
      case Piranha:
        UpdatePiranha(i);
        break;
      case Bubble:
        UpdateBubble(i);
        break;
      case Burst:
        UpdateBurst(i);
        break;
      default:
        break;
    }
    NoteSlot(i);

    // Also when the behaviour has just freed the object: it is drawn once more this frame.
    if (o.visible) {
      o.listed = 0;
      ++ObjectPool.drawCount;
    }
  }
  EndPassIndex();
}

void SortObjectsByDepth() {
  // A selection sort on the integer depth: each pass finds the smallest key among the
  // objects not yet placed and places all objects of that key in slot order. The passes
  // run over a compact copy of the waiting objects' slots and keys, in slot order, which
  // places exactly what passes over the whole pool would.
  static int32_t waitingSlot[PoolSize];
  static int32_t waitingKey[PoolSize];
  int32_t waiting = 0;
  for (int32_t i = 0; i < PoolSize; ++i) {
    const GameObject& o = ObjectPool.slots[i];
    if (o.listed) continue;
    waitingSlot[waiting] = i;
    waitingKey[waiting] = DepthKey(o.z);
    ++waiting;
  }

  int32_t placed = 0;
  while (placed < ObjectPool.drawCount) {
    int32_t key = 1024;
    for (int32_t w = 0; w < waiting; ++w) {
      if (waitingKey[w] < key) key = waitingKey[w];
    }
    // Those placed leave the compact list; the rest keep their order.
    const int32_t placedBefore = placed;
    int32_t kept = 0;
    for (int32_t w = 0; w < waiting; ++w) {
      const int32_t slot = waitingSlot[w];
      if (waitingKey[w] == key) {
        ObjectPool.slots[slot].listed = 1;
        ObjectPool.drawList[placed] = slot;
        ++placed;
      } else {
        waitingSlot[kept] = slot;
        waitingKey[kept] = waitingKey[w];
        ++kept;
      }
    }
    waiting = kept;
    // Nothing placed: what remains lies beyond the key range, and every further pass
    // would find the same nothing.
    if (placed == placedBefore) break;
  }
}

void DrawObjects() {
  SortObjectsByDepth();
  const float scrollX = static_cast<float>(ObjectPool.scrollX);
  for (int32_t p = 0; p < ObjectPool.drawCount; ++p) {
    const int32_t index = ObjectPool.drawList[p];
    if (index == -1) continue;
    const GameObject& o = ObjectPool.slots[index];
    const float left = o.x - static_cast<float>(o.srcW) * o.scaleX / 2.0f - scrollX;
    const float top = o.z - static_cast<float>(o.srcH) * o.scaleY / 2.0f - o.y;
    DrawQuadPacked(left, top, o.scaleX, o.scaleY, o.angle, o.texture, o.color, o.srcX, o.srcY,
                   o.srcW, o.srcH, o.additive, 0);
  }
}
