// The replay tool's input script: "STEP [KEY ...]" per line, from STEP on exactly those keys
// are held. Keys by name (Up Down Left Right Return Z Space X C V) or as a hex key code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace replay {

using KeyState = std::array<uint8_t, 256>;  // bit 7 set = held

struct KeyChange {
  int64_t step;  // 1-based
  KeyState keys;
};

// A decimal number of at most limit, digits only (no sign, no spaces).
bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value);

// Parses the whole script; false with a one-line reason ("line 3: ...") in error.
bool ParseInputScript(const std::string& text, std::vector<KeyChange>& changes,
                      std::string& error);

// Walks the changes step by step: the keys held on each step, in ascending order.
class KeySchedule {
 public:
  explicit KeySchedule(const std::vector<KeyChange>& changes) : changes_(changes) {}
  const KeyState& KeysFor(int64_t step);

 private:
  const std::vector<KeyChange>& changes_;
  size_t next_ = 0;
  KeyState held_{};
};

}  // namespace replay
