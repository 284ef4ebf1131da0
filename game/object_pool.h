// SPDX-License-Identifier: MIT
// The fixed pool of 1024 game objects, the play-wide values beside it, and the draw order.
#pragma once

#include <cstdint>

constexpr int PoolSize = 1024;

enum ObjectKind : int32_t { Submarine = 0, Torpedo = 1, Piranha = 2, Bubble = 3, Burst = 4 };

struct GameObject {
  float x;
  float y;
  float z;
  float scaleX;
  float scaleY;
  float angle;
  int32_t texture;
  uint32_t color;
  int32_t srcX;
  int32_t srcY;
  // Height comes before width here, while SetObjectVisual takes srcW first.
  int32_t srcH;
  int32_t srcW;
  uint8_t visible;
  uint8_t additive;
  // 0 marks an object waiting to be placed in drawList; SortObjectsByDepth sets it back to 1 on
  // placing it.
  uint8_t listed;
  float vx;
  float vy;
  float heading;
  int32_t kind;
  int32_t state;
  int32_t timer;
  int32_t side;
  int32_t initialised;
  // A slot index, -1 from spawning until a behaviour aims.
  int32_t target;
  uint8_t facing;
  int32_t animTick;
  float strength;
  uint8_t active;
};

struct ObjectPoolRecord {
  GameObject slots[PoolSize];
  int32_t drawList[PoolSize];
  int32_t drawCount;
  int32_t scrollX;
  // Starts at 765; a piranha bite takes 30 times its scaleX, so one of scale 1.5 leaves 720.
  int32_t health;
  uint8_t sinking;
  int32_t sinkFrames;
  int32_t killCount;
  int32_t surfaceTick;
};

extern ObjectPoolRecord ObjectPool;

void ResetObjectPool();
// Takes the lowest free slot. Spawned during UpdateObjects, an object above the running slot is
// updated in that same pass; one below it waits for the next.
void SpawnObject(float x, float y, float z, int32_t kind, int32_t side, uint8_t facing,
                 float strength);
void FreeObject(int32_t index);
// Every behaviour restyles its object with this once per frame: kept in line.
inline void SetObjectVisual(int32_t index, float x, float y, float z, float scaleX, float scaleY,
                            float angle, int32_t texture, uint32_t color, int32_t srcX,
                            int32_t srcY, int32_t srcW, int32_t srcH, uint8_t visible,
                            uint8_t additive) {
  // Neither active nor side is written, so the pass index needs no NoteSlot call here.
  GameObject& o = ObjectPool.slots[index];
  o.x = x;
  o.y = y;
  o.z = z;
  o.scaleX = scaleX;
  o.scaleY = scaleY;
  o.angle = angle;
  o.texture = texture;
  o.color = color;
  o.srcX = srcX;
  o.srcY = srcY;
  o.srcW = srcW;
  o.srcH = srcH;
  o.visible = visible;
  o.additive = additive;
}
void UpdateObjects();
void SortObjectsByDepth();
void DrawObjects();
