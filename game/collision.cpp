// The overlap search and the steering helpers. Every intermediate of the steering is a
// single-precision float (stored to a float), as the game's arithmetic always was; only
// the library calls (atan2, pow, cos, sin) work in double.
#include "game/collision.h"

#include <cmath>
#include <cstring>

#include "game/object_pool.h"
#include "game/overlap_index.h"

bool overlapIndexEnabled = true;

namespace {

constexpr int32_t TrackedSides = 4;
constexpr int32_t Words = PoolSize / 64;

uint64_t sideBits[TrackedSides][Words];
bool passLive = false;
int32_t passSlot = -1;

bool IsTrackedSide(int32_t side) { return side >= 0 && side < TrackedSides; }

// The box: half as wide as the sprite and as tall as it; the integer halving comes first.
float HalfWidth(const GameObject& o) { return static_cast<float>(o.srcW >> 2) * o.scaleX; }
float HalfHeight(const GameObject& o) { return static_cast<float>(o.srcH >> 1) * o.scaleY; }

struct Box {
  float x, y, halfWidth, halfHeight;
};

Box BoxOf(const GameObject& o) { return {o.x, o.y, HalfWidth(o), HalfHeight(o)}; }

// Slot i is a candidate of the search of self for side: the tests before any arithmetic.
bool Qualifies(int32_t i, int32_t self, int32_t side) {
  const GameObject& o = ObjectPool.slots[i];
  return i != self && o.active && o.state != 5 && o.side == side;
}

// Strict on every edge: boxes that only touch do not overlap.
bool Overlaps(const Box& s, const GameObject& o) {
  const float ox = o.x;
  const float oy = o.y;
  const float ow = HalfWidth(o);
  const float oh = HalfHeight(o);
  const float sLeft = s.x - s.halfWidth;
  const float oRight = ox + ow;
  if (!(sLeft < oRight)) return false;
  const float sRight = s.x + s.halfWidth;
  const float oLeft = ox - ow;
  if (!(sRight > oLeft)) return false;
  const float sBottom = s.y - s.halfHeight;
  const float oTop = oy + oh;
  if (!(sBottom < oTop)) return false;
  const float sTop = s.y + s.halfHeight;
  const float oBottom = oy - oh;
  return sTop > oBottom;
}

void NoteSlot(int32_t index) {
  const uint64_t bit = uint64_t{1} << (index & 63);
  const int32_t word = index >> 6;
  for (auto& bits : sideBits) bits[word] &= ~bit;
  const GameObject& o = ObjectPool.slots[index];
  if (o.active && IsTrackedSide(o.side)) sideBits[o.side][word] |= bit;
}

}  // namespace

void BeginOverlapPass() {
  passLive = false;
  passSlot = -1;
  if (!overlapIndexEnabled) return;
  std::memset(sideBits, 0, sizeof sideBits);
  for (int32_t i = 0; i < PoolSize; ++i) NoteSlot(i);
  passLive = true;
}

void SetOverlapPassSlot(int32_t index) { passSlot = index; }

void NoteOverlapCandidate(int32_t index) {
  if (passLive) NoteSlot(index);
}

void EndOverlapPass() {
  passLive = false;
  passSlot = -1;
}

int32_t FindOverlap(int32_t self, int32_t side) {
  const Box s = BoxOf(ObjectPool.slots[self]);
  if (passLive && IsTrackedSide(side)) {
    for (int32_t word = 0; word < Words; ++word) {
      uint64_t bits = sideBits[side][word];
      // The running behaviour may have changed its own side since it was noted.
      if (passSlot >= 0 && (passSlot >> 6) == word) bits |= uint64_t{1} << (passSlot & 63);
      while (bits != 0) {
        const int32_t i = word * 64 + __builtin_ctzll(bits);
        bits &= bits - 1;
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
  return static_cast<float>(std::pow(static_cast<double>(sum), 0.5));
}

int32_t AngleTo(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  const double d = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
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
  const float dx = static_cast<float>(std::cos(static_cast<double>(r)) * step);
  const float dy = static_cast<float>(-std::sin(static_cast<double>(r)) * step);
  px = px + dx;
  py = py + dy;
}
