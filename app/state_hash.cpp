/*
 * Folds the game's state into one 64-bit number and compares it with those a recording carries.
 * GameStateHash feeds the values through a single Fnv1a in a fixed order, and StepChecks::Hold
 * calls it just for steps that have a check. Order and width of the values shape the result, so
 * changing either makes existing recordings fail their checks.
 */
#include "app/state_hash.h"

#include <cstring>
#include <type_traits>

#include "game/object_pool.h"
#include "game/random.h"
#include "input/input.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"

namespace {

// FNV-1a, 64 bits.
class Fnv1a {
 public:
  // A bool passes the assertion but has no make_unsigned type, so it must be cast before it is
  // added.
  template <typename T>
  void Add(T value) {
    static_assert(std::is_integral_v<T> || std::is_same_v<T, float>);
    if constexpr (std::is_same_v<T, float>) {
      uint32_t bits;  // the float's bits (the browser's C++ library has no std::bit_cast)
      std::memcpy(&bits, &value, sizeof bits);
      Add(bits);
    } else {
      using Unsigned = std::make_unsigned_t<T>;
      // Unsigned, so that the shifts bring in zeros: an int32_t of -2 becomes 0xFFFFFFFE and is
      // added as FE FF FF FF on any machine.
      auto bits = static_cast<Unsigned>(value);
      for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<Unsigned>(bits >> 8))
        AddByte(static_cast<uint8_t>(bits & 0xFF));
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  void AddByte(uint8_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3u;
  }
  uint64_t hash_ = 0xCBF29CE484222325u;
};

void AddSnapshot(Fnv1a& h, const InputSnapshot& s) {
  h.Add(s.direction);
  h.Add(s.buttonA);
  h.Add(s.buttonB);
  h.Add(s.buttonC);
  h.Add(s.buttonD);
}

void AddObject(Fnv1a& h, const GameObject& o) {
  for (const float f : {o.x, o.y, o.z, o.scaleX, o.scaleY, o.angle}) h.Add(f);
  // The loop variable's type sets how many bytes each value adds, four here and one in the uint8_t
  // loop below.
  for (const int32_t i : {o.texture, static_cast<int32_t>(o.color), o.srcX, o.srcY, o.srcH,
                          o.srcW})
    h.Add(i);
  for (const uint8_t b : {o.visible, o.additive, o.listed}) h.Add(b);
  for (const float f : {o.vx, o.vy, o.heading}) h.Add(f);
  for (const int32_t i : {o.kind, o.state, o.timer, o.side, o.initialised, o.target}) h.Add(i);
  h.Add(o.facing);
  h.Add(o.animTick);
  h.Add(o.strength);
  h.Add(o.active);
}

}  // namespace

uint64_t GameStateHash() {
  Fnv1a h;
  for (const uint32_t word : rng::CurrentState().words) h.Add(word);
  for (const int32_t value : {currentScene, fadeLevel, titleState, titleCounter, playState,
                              playFrame, backdropCycle})
    h.Add(value);
  const ObjectPoolRecord& pool = ObjectPool;
  h.Add(pool.scrollX);
  h.Add(pool.health);
  h.Add(pool.sinking);
  h.Add(pool.sinkFrames);
  h.Add(pool.killCount);
  h.Add(pool.surfaceTick);
  for (const InputSnapshot* s : {&InputState.previous, &InputState.current, &InputState.pressed})
    AddSnapshot(h, *s);
  for (int32_t slot = 0; slot < PoolSize; ++slot) {
    if (pool.slots[slot].active == 0) continue;
    // The index is hashed too, so the same object in another slot gives another hash.
    h.Add(slot);
    AddObject(h, pool.slots[slot]);
  }
  return h.Value();
}

bool StepChecks::Hold(int64_t step) {
  while (next_ < checks_.size() && checks_[next_].step < step) ++next_;
  if (next_ == checks_.size() || checks_[next_].step != step) return true;
  // Moves on whether or not the hashes agree. With checks at steps 60 and 120, steps 61 to 119
  // return true above without hashing anything.
  return checks_[next_++].hash == GameStateHash();
}

std::string OutOfStepMessage(int64_t step, const std::optional<inputscript::RecordedBy>& by) {
  return "the recording went out of step at step " + std::to_string(step) +
         ": it was made by another version or build (" + (by ? by->version : "unknown") + ")";
}
