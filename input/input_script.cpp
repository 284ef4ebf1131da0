#include "input/input_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/key_codes.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

namespace inputscript {

namespace {

namespace key = platform::key;

constexpr char kSeedWord[] = "seed:";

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
  for (const key::Named& k : key::ScriptNames) {
    if (EqualsIgnoringCase(word, k.name)) {
      code = k.code;
      return true;
    }
  }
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

// "Up Down Left Right ...": the names a script may use.
std::string KeyNameList() {
  std::string list;
  for (const key::Named& k : key::ScriptNames) {
    if (!list.empty()) list += ' ';
    list += k.name;
  }
  return list;
}

bool ParseStep(const std::string& word, int64_t& step) {
  uint64_t value = 0;
  if (!ParseNumber(word, 999999999999u, value) || value < 1) return false;
  step = static_cast<int64_t>(value);
  return true;
}

bool IsNamed(uint8_t code) {
  for (const key::Named& k : key::ScriptNames)
    if (k.code == code) return true;
  return false;
}

// The seed of a "# seed: N" line: nothing when the line is not one; an error when it says
// "seed:" but no number of 32 bits follows.
bool ParseSeedLine(const std::string& line, std::optional<uint32_t>& seed, std::string& error) {
  std::istringstream words(line);
  char hash = 0;
  if (!(words >> hash) || hash != '#') return true;
  std::string rest;
  std::getline(words >> std::ws, rest);
  if (rest.compare(0, sizeof kSeedWord - 1, kSeedWord) != 0) return true;
  std::istringstream value(rest.substr(sizeof kSeedWord - 1));
  std::string number, more;
  uint64_t parsed = 0;
  if (!(value >> number) || (value >> more) || !ParseNumber(number, 0xFFFFFFFFu, parsed)) {
    error = "line 1: the seed must be a number from 0 to 4294967295 (\"# seed: N\")";
    return false;
  }
  seed = static_cast<uint32_t>(parsed);
  return true;
}

}  // namespace

bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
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

bool ParseInputScript(const std::string& text, InputScript& script, std::string& error) {
  script = {};
  const size_t firstEnd = text.find('\n');
  if (!ParseSeedLine(text.substr(0, firstEnd), script.seed, error)) return false;
  // A recording is written as the game goes: a last line without its line break is one
  // that was cut off while it was written.
  size_t end = text.size();
  if (script.seed) {
    const size_t lastBreak = text.rfind('\n');
    end = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    if (end == 0) script.seed.reset();  // not even the seed line is whole
  }

  int lineNumber = 0;
  int64_t lastStep = 0;
  for (size_t at = 0; at < end;) {
    size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    std::string line = text.substr(at, lineEnd - at);
    at = lineEnd + 1;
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
    if (change.step <= lastStep) {
      error = "line " + std::to_string(lineNumber) + ": step " + std::to_string(change.step) +
              " does not come after step " + std::to_string(lastStep);
      return false;
    }
    while (words >> word) {
      uint8_t code = 0;
      if (!ParseKey(word, code)) {
        error = "line " + std::to_string(lineNumber) + ": unknown key \"" + word + "\" (" +
                KeyNameList() + ", or a code such as 0xC8)";
        return false;
      }
      change.keys[code] = 0x80;
    }
    lastStep = change.step;
    script.changes.push_back(change);
  }
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  int reason = 0;
  if (platform::ReadWholeFile(path.c_str(), MaxScriptBytes, text, reason)) return true;
  if (reason == EFBIG)
    error = "larger than " + std::to_string(MaxScriptBytes >> 20) + " MiB";
  else if (reason == platform::NotRegularFile)
    error = "not a regular file";
  else
    error = std::strerror(reason);
  return false;
}

size_t WriteKeyLine(int64_t step, const KeyState& keys, char* out) {
  int length = std::snprintf(out, MaxKeyLine, "%lld", static_cast<long long>(step));
  for (const key::Named& k : key::ScriptNames) {
    if ((keys[k.code] & 0x80) == 0) continue;
    out[length++] = ' ';
    for (const char* c = k.name; *c != '\0'; ++c) out[length++] = *c;
  }
  for (int code = 0; code < 256; ++code) {
    if ((keys[code] & 0x80) == 0 || IsNamed(static_cast<uint8_t>(code))) continue;
    length += std::snprintf(out + length, MaxKeyLine - length, " 0x%02X", code);
  }
  out[length++] = '\n';
  out[length] = '\0';
  return static_cast<size_t>(length);
}

bool SameKeys(const KeyState& a, const KeyState& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (((a[i] ^ b[i]) & 0x80) != 0) return false;
  return true;
}

const KeyState& KeySchedule::KeysFor(int64_t step) {
  while (next_ < changes_.size() && changes_[next_].step <= step) held_ = changes_[next_++].keys;
  return held_;
}

}  // namespace inputscript
