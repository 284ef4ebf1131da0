// Input scripts: the held keys of a game, step by step, as plain text. The replay tool runs
// the game from one, and the game records and plays back its demos in the same format.
//
//   # seed: 1712345678        the value handed to srand (first line only; optional)
//   1 Right                   from step 1 on exactly these keys are held
//   200 Right Z
//   201 Right                 # a comment
//   950                       from here on none
//
// Keys by name (Up Down Left Right Return Z Space X C V, the keys the game reads) or as a
// hex key code (0xC8). Steps count from 1 and ascend. A script with the seed line is a
// recorded game: there only lines that end with a line break count, so a recording cut off
// in the middle of a line plays up to its last whole line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace inputscript {

using KeyState = std::array<uint8_t, 256>;  // bit 7 set = held

struct KeyChange {
  int64_t step;  // 1-based
  KeyState keys;
};

struct InputScript {
  std::optional<uint32_t> seed;  // from the "# seed: N" first line
  std::vector<KeyChange> changes;
  // The step of the last line; 0 when there is none.
  int64_t LastStep() const { return changes.empty() ? 0 : changes.back().step; }
};

// A decimal number of at most limit, digits only (no sign, no spaces).
bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value);

// Parses the whole script; false with a one-line reason ("line 3: ...") in error.
bool ParseInputScript(const std::string& text, InputScript& script, std::string& error);

// A script longer than this is no recorded game (it would be days of play) but, say, a device
// without end: it is refused before it fills the memory.
constexpr size_t MaxScriptBytes = size_t{2} << 20;

// Reads a whole file; false with the reason ("No such file or directory", "Is a
// directory", "larger than 2 MiB") in error.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// The longest line WriteKeyLine writes: a step of 12 digits and every key held.
constexpr size_t MaxKeyLine = 12 + 256 * 7 + 2;

// Writes "STEP KEY ...\n" into out (at least MaxKeyLine bytes): the held keys of the key map
// by name, in the order above, then any other held key as 0xNN, ascending. Returns its
// length. Allocates nothing.
size_t WriteKeyLine(int64_t step, const KeyState& keys, char* out);

// Whether two key states hold the same keys (only bit 7 counts).
bool SameKeys(const KeyState& a, const KeyState& b);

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

}  // namespace inputscript
