// SPDX-License-Identifier: MIT
// The overlap search and the steering helpers. Every intermediate of the steering is a
// single-precision float (stored to a float), as the game's arithmetic always was; only
// atan2, cos and sin work in double: our own (game/trig.h), the same on every build, with
// which the steering comes out as with glibc's.
#include "game/collision.h"

#include <cmath>

#include "game/behaviours.h"
#include "game/object_pool.h"
#include "game/pass_index.h"
#include "game/trig.h"

namespace {

// The box: half as wide as the sprite and as tall as it; the integer halving comes first.
float HalfWidth(const GameObject& o) { return static_cast<float>(o.srcW >> 2) * o.scaleX; }
float HalfHeight(const GameObject& o) { return static_cast<float>(o.srcH >> 1) * o.scaleY; }

struct Box {
  float x, y, halfWidth, halfHeight;
};

// Slot i is a candidate of the search of self for side: the tests before any arithmetic.
bool Qualifies(int32_t i, int32_t self, int32_t side) {
  const GameObject& o = ObjectPool.slots[i];
  return i != self && o.active && o.state != Dying && o.side == side;
}

// Strict on every edge: boxes that only touch do not overlap.
bool Overlaps(const Box& s, const GameObject& o) {
  const float ow = HalfWidth(o);
  const float oh = HalfHeight(o);
  const float sLeft = s.x - s.halfWidth;
  const float oRight = o.x + ow;
  if (!(sLeft < oRight)) return false;
  const float sRight = s.x + s.halfWidth;
  const float oLeft = o.x - ow;
  if (!(sRight > oLeft)) return false;
  const float sBottom = s.y - s.halfHeight;
  const float oTop = o.y + oh;
  if (!(sBottom < oTop)) return false;
  const float sTop = s.y + s.halfHeight;
  const float oBottom = o.y - oh;
  return sTop > oBottom;
}

}  // namespace

int32_t FindOverlap(int32_t self, int32_t side) {
  const GameObject& me = ObjectPool.slots[self];
  const Box s = {me.x, me.y, HalfWidth(me), HalfHeight(me)};
  uint64_t words[NoteWords];
  if (const uint64_t* noted = NotedSideSlots(side, words)) {
    for (int32_t word = 0; word < NoteWords; ++word) {
      for (uint64_t bits = noted[word]; bits != 0; bits &= bits - 1) {
        const int32_t i = word * 64 + __builtin_ctzll(bits);
        if (Qualifies(i, self, side) && Overlaps(s, ObjectPool.slots[i])) return i;
      }
    }
    return -1;
  }
  for (int32_t i = 0; i < PoolSize; ++i) {
    if (Qualifies(i, self, side) && Overlaps(s, ObjectPool.slots[i])) return i;
  }
  return -1;
}

float Distance(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  const float dx2 = dx * dx;
  const float dy2 = dy * dy;
  const float sum = dx2 + dy2;
  // The sum raised to the power 0.5: for every float the correctly rounded square root is
  // bit for bit what the power gives, at a fraction of its cost.
  return std::sqrt(sum);
}

int32_t AngleTo(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  const double d = trig::Atan2(static_cast<double>(dx), static_cast<double>(dy));
  // Rounded to single precision after each step: with the slightly short constant, double
  // precision would put a quarter turn a hair above 90 and truncate 270 to 269.
  const float scaled = static_cast<float>(d * 180.0);
  const float degrees = static_cast<float>(static_cast<double>(scaled) / 3.14159265358979);
  const float turned = 360.0f - degrees;
  if (!(turned >= 0.0f && turned < 1024.0f)) return 0;  // only a NaN coordinate gets here
  return static_cast<int32_t>(turned) % 360;
}

void MoveAlongAngle(float angle, float& px, float& py, float step) {
  float c = angle - 90.0f;
  c = c + 180.0f;
  if (c < 0.0f) c = c + 360.0f;
  if (c > 360.0f) c = c - 360.0f;
  const float product = static_cast<float>(static_cast<double>(c) * 3.14159265358979);
  const float r = product / 180.0f;
  const float dx = static_cast<float>(trig::Cos(static_cast<double>(r)) * step);
  const float dy = static_cast<float>(-trig::Sin(static_cast<double>(r)) * step);
  px = px + dx;
  py = py + dy;
}
