// SPDX-License-Identifier: MIT
// Input scripts: the held keys of a game, step by step, as plain text. The replay tool runs
// the game from one, and the game records and plays back its demos in the same format.
//
//   # seed: 1712345678        the value handed to srand (first line only; optional)
//   # nakrulen 1.1.0 demo 1   the game's version and the format that wrote it (second line)
//   1 Right                   from step 1 on exactly these keys are held
//   200 Right Z
//   201 Right                 # a comment
//   # check 60 9f3c01d2e4b5a687   the hash of the game's state after step 60
//   950                       from here on none
//
// Keys by name (Up Down Left Right Return Z Space X C V, the keys the game reads) or as a
// hex key code (0xC8). Steps count from 1 to MaxStep and ascend. A script with the seed line
// is a recorded game: there only lines that end with a line break count, so a recording cut
// off in the middle of a line plays up to its last whole line. A UTF-8 byte-order mark before
// the first line (an editor's) is passed over.
//
// The game's recordings say which version wrote them, and every CheckInterval steps the hash
// of the game's state after that step (app/state_hash.h): playback compares its own, so a
// recording played by a game that plays it otherwise stops at the first step where it
// differs instead of showing another game. A line that begins with "# check" must be a
// whole check line; the version line is a comment to a reader that does not know it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inputscript {

using KeyState = std::array<uint8_t, 256>;  // bit 7 set = held

// The highest step a script may name: 2^31 - 1 steps are 414 days of play.
constexpr int64_t MaxStep = 0x7FFFFFFF;

// The keys held from one line on, a bit each: a long script of short lines takes a few times
// its size in memory, not thirty times as 256-byte key states would.
class HeldKeys {
 public:
  static HeldKeys Of(const KeyState& keys);
  void Hold(uint8_t code) { bits_[code >> 6] |= uint64_t{1} << (code & 63); }
  bool Held(uint8_t code) const { return (bits_[code >> 6] >> (code & 63) & 1) != 0; }
  KeyState State() const;  // held keys 0x80, the others 0
  bool operator==(const HeldKeys&) const = default;

 private:
  std::array<uint64_t, 4> bits_{};
};

struct KeyChange {
  int64_t step;  // 1-based
  HeldKeys keys;
  bool operator==(const KeyChange&) const = default;
};

// A "# check STEP HASH" line: the state's hash after step STEP.
struct Check {
  int64_t step;
  uint64_t hash;
  bool operator==(const Check&) const = default;
};

// What a recording's version line says: the game's version and the recording's format.
struct RecordedBy {
  std::string version;  // a word without spaces or '#', e.g. "1.1.0"
  uint64_t format = 0;
  bool operator==(const RecordedBy&) const = default;
};

// The format the game writes, and how many steps apart it writes its checks.
constexpr uint64_t DemoFormat = 1;
constexpr int64_t CheckInterval = 60;

struct InputScript {
  std::optional<uint32_t> seed;  // from the "# seed: N" first line
  std::optional<RecordedBy> recordedBy;  // from the "# nakrulen VERSION demo N" second line
  std::vector<KeyChange> changes;
  std::vector<Check> checks;  // ascending steps
  // The step of the last line; 0 when there is none.
  int64_t LastStep() const { return changes.empty() ? 0 : changes.back().step; }
  bool operator==(const InputScript&) const = default;
};

// A decimal number of at most limit, digits only (no sign, no spaces).
bool ParseNumber(std::string_view text, uint64_t limit, uint64_t& value);

// Parses the whole script; false with a one-line reason ("line 3: ...") in error. What the
// reason quotes of the script is printable and short (platform/printable.h).
bool ParseInputScript(std::string_view text, InputScript& script, std::string& error);

// The script again as text: the seed line when it has one (and the version line after it),
// then a line per change and per check, in the order of their steps (a check after the change
// of its step). Parsed, it gives the same script.
std::string WriteInputScript(const InputScript& script);

// A script longer than this is no recorded game (a key change every step for 72 minutes
// is 2 MiB) but, say, a device without end: it is refused before it fills the memory. The
// recorder stops before its file grows past it.
constexpr size_t MaxScriptBytes = size_t{64} << 20;

// Reads a whole file, or the rest of an open stream (standard input); false with the reason
// ("No such file or directory", "Is a directory", "larger than 64 MiB") in error.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
bool ReadScriptStream(std::FILE* stream, std::string& text, std::string& error);

// The longest line WriteKeyLine writes: a step of 10 digits and every key held.
constexpr size_t MaxKeyLine = 10 + 256 * 7 + 2;

// Writes "STEP KEY ...\n" into out (at least MaxKeyLine bytes): the held keys of the key map
// by name, in the order above, then any other held key as 0xNN, ascending. Returns its
// length. Allocates nothing.
size_t WriteKeyLine(int64_t step, const KeyState& keys, char* out);

// The longest line WriteCheckLine or WriteVersionLine writes.
constexpr size_t MaxNoteLine = 96;

// Writes "# check STEP HASH\n" (the hash as 16 hex digits) into out (at least MaxNoteLine
// bytes); returns its length. Allocates nothing.
size_t WriteCheckLine(int64_t step, uint64_t hash, char* out);
// Writes "# nakrulen VERSION demo FORMAT\n" likewise; a version longer than 64 characters is
// cut there.
size_t WriteVersionLine(std::string_view version, uint64_t format, char* out);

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
