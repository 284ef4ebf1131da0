/*
 * Turns the text of an input script into key changes, then tells which keys are held on a given
 * step. ParseInputScript reads line by line, a step number first and key words after it, and stops
 * at the first bad word with the reason in error. It accepts strictly rising steps alone;
 * KeySchedule relies on that order, since it moves forward through the changes and does not go
 * back.
 */
#include "tools/replay/input_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "input/input.h"

namespace replay {

namespace {

struct KeyName {
  const char* name;
  uint8_t code;
};
constexpr KeyName kKeyNames[] = {
    {"Up", key::Up},         {"Down", key::Down}, {"Left", key::Left}, {"Right", key::Right},
    {"Return", key::Return}, {"Z", key::Z},       {"Space", key::Space}, {"X", key::X},
    {"C", key::C},           {"V", key::V},
};

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool ParseKey(const std::string& word, uint8_t& code) {
  for (const KeyName& k : kKeyNames) {
    if (EqualsIgnoringCase(word, k.name)) {
      code = k.code;
      return true;
    }
  }
  // Otherwise the word has to be 0x and one or two hex digits, so value stays within 0xFF and fits
  // uint8_t: 0xC8 gives 12 * 16 + 8 = 200.
  if (word.size() < 3 || word.size() > 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
    return false;
  unsigned value = 0;
  for (size_t i = 2; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (!std::isxdigit(c)) return false;
    value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  code = static_cast<uint8_t>(value);
  return true;
}

bool ParseStep(const std::string& word, int64_t& step) {
  uint64_t value = 0;
  if (!ParseNumber(word, 999999999999u, value) || value < 1) return false;
  step = static_cast<int64_t>(value);
  return true;
}

}  // namespace

bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
  // The largest uint64_t has 20 digits, so longer text is refused, even when the extra digits are
  // leading zeros.
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

bool ParseInputScript(const std::string& text, std::vector<KeyChange>& changes,
                      std::string& error) {
  changes.clear();
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  int64_t lastStep = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;  // blank or comment only

    KeyChange change{};
    if (!ParseStep(word, change.step)) {
      error = "line " + std::to_string(lineNumber) + ": \"" + word +
              "\" is not a step number (1 or more)";
      return false;
    }
    // lastStep starts at 0 and steps at 1, so the first line passes; a repeated step is refused as
    // well as a smaller one.
    if (change.step <= lastStep) {
      error = "line " + std::to_string(lineNumber) + ": step " + std::to_string(change.step) +
              " does not come after step " + std::to_string(lastStep);
      return false;
    }
    while (words >> word) {
      uint8_t code = 0;
      if (!ParseKey(word, code)) {
        error = "line " + std::to_string(lineNumber) + ": unknown key \"" + word +
                "\" (Up Down Left Right Return Z Space X C V, or a code such as 0xC8)";
        return false;
      }
      // change starts with no key held, so a line replaces the whole set: a step with no key words
      // releases everything.
      change.keys[code] = 0x80;
    }
    lastStep = change.step;
    changes.push_back(change);
  }
  return true;
}

// Applies the changes up to step, so the latest one wins when steps were skipped; before the first
// change no key is held.
const KeyState& KeySchedule::KeysFor(int64_t step) {
  while (next_ < changes_.size() && changes_[next_].step <= step) held_ = changes_[next_++].keys;
  return held_;
}

}  // namespace replay
