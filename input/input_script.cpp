/*
 * Converts input scripts between text and lists of key changes and state checks, and looks up the
 * keys held on a given step. Text read from a file or stream goes to ParseInputScript, which sends
 * whole-line comments to the note parsers and other lines to the key parser. The line parsers
 * return true with an empty result for a line that is not theirs, and false with a message for a
 * bad one. The lists built so far supply the last step against which the next line's order is
 * tested. WriteInputScript reverses this through the same line writers that callers can use one
 * line at a time.
 */
#include "input/input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/key_codes.h"
#include "platform/printable.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

namespace inputscript {

namespace {

namespace key = platform::key;

constexpr char kSeedWord[] = "seed:";
constexpr char kGameWord[] = "nakrulen";
constexpr char kFormatWord[] = "demo";
constexpr char kCheckWord[] = "check";
constexpr size_t kHashDigits = 16;
constexpr size_t kLongestVersion = 64;

// A UTF-8 byte-order mark, which some editors put at the start of a file (bytes, not a text:
// the game's literals are Shift-JIS).
constexpr char kByteOrderMarkBytes[] = {'\xEF', '\xBB', '\xBF'};
constexpr std::string_view kByteOrderMark(kByteOrderMarkBytes, sizeof kByteOrderMarkBytes);

// The range from tab to carriage return includes both line-break characters, so the carriage
// return of a CRLF line is skipped as a blank.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next word of text from at on (empty when none is left); at moves past it.
std::string_view NextWord(std::string_view text, size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  const size_t start = at;
  while (at < text.size() && !IsSpace(text[at])) ++at;
  return text.substr(start, at - start);
}

// Both texts must end together, so a prefix such as "Righ" does not match "Right". The casts are
// needed because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool ParseKey(std::string_view word, uint8_t& code) {
  for (const key::Named& k : key::ScriptNames) {
    if (EqualsIgnoringCase(word, k.name)) {
      code = k.code;
      return true;
    }
  }
  // Three or four characters mean "0x" and one or two hex digits, so the value fits a byte: 0xC8
  // gives 12 * 16 + 8 = 200.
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

bool IsNamed(uint8_t code) {
  for (const key::Named& k : key::ScriptNames)
    if (k.code == code) return true;
  return false;
}

// The seed of a "# seed: N" line, which may end in a comment: nothing when the line is not
// one; an error when it says "seed:" but no number of 32 bits follows.
bool ParseSeedLine(std::string_view line, std::optional<uint32_t>& seed, std::string& error) {
  size_t at = 0;
  while (at < line.size() && IsSpace(line[at])) ++at;
  if (at == line.size() || line[at] != '#') return true;
  ++at;
  while (at < line.size() && IsSpace(line[at])) ++at;
  // sizeof counts the terminating zero, hence the 1 taken off. The comparison is case-sensitive,
  // and a line without the word stays a plain comment.
  if (line.substr(at, sizeof kSeedWord - 1) != kSeedWord) return true;
  at += sizeof kSeedWord - 1;
  // With no second '#', find returns npos and the oversized count is cut to the end of the line.
  const std::string_view rest = line.substr(at, line.find('#', at) - at);  // before a comment
  size_t word = 0;
  const std::string_view number = NextWord(rest, word);
  uint64_t parsed = 0;
  // A second word makes the line an error, so "# seed: 5 6" is refused. A missing number is
  // refused by ParseNumber, which rejects empty text.
  if (!NextWord(rest, word).empty() || !ParseNumber(number, 0xFFFFFFFFu, parsed)) {
    error = "line 1: the seed must be a number from 0 to 4294967295 (\"# seed: N\")";
    return false;
  }
  seed = static_cast<uint32_t>(parsed);
  return true;
}

// This is an upper bound for reserving memory, not a check: a line may start with a digit and
// still fail to parse. Leading blanks are passed over because the key parser allows them too.
size_t LinesStartingWithADigit(std::string_view text) {
  size_t count = 0;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && c >= '0' && c <= '9') ++count;
    if (c == '\n') {
      lineStart = true;
    } else if (!IsSpace(c)) {
      lineStart = false;
    }
  }
  return count;
}

std::string LineError(int lineNumber, const std::string& what) {
  return "line " + std::to_string(lineNumber) + ": " + what;
}

// One line of keys, its comment cut off already; nothing when the line is blank.
bool ParseKeyLine(std::string_view line, int lineNumber, int64_t lastStep,
                  std::optional<KeyChange>& change, std::string& error) {
  size_t at = 0;
  std::string_view word = NextWord(line, at);
  if (word.empty()) return true;
  uint64_t step = 0;
  if (!ParseNumber(word, static_cast<uint64_t>(MaxStep), step) || step < 1) {
    error = LineError(lineNumber, "\"" + platform::Excerpt(word) +
                                      "\" is not a step number (1 to " +
                                      std::to_string(MaxStep) + ")");
    return false;
  }
  // A repeated step is refused as well as an earlier one. Before the first change lastStep is 0,
  // which lets step 1 through.
  if (static_cast<int64_t>(step) <= lastStep) {
    error = LineError(lineNumber, "step " + std::to_string(step) + " does not come after step " +
                                      std::to_string(lastStep));
    return false;
  }
  // The change starts with no keys, so a line with just a step releases everything. Keys not named
  // again are not carried over from the line before.
  change = KeyChange{static_cast<int64_t>(step), {}};
  while (!(word = NextWord(line, at)).empty()) {
    uint8_t code = 0;
    if (!ParseKey(word, code)) {
      error = LineError(lineNumber, "unknown key \"" + platform::Excerpt(word) + "\" (" +
                                        KeyNameList() + ", or a code such as 0xC8)");
      return false;
    }
    change->keys.Hold(code);
  }
  return true;
}

// The text after the '#' of a line that is a comment from its start; nothing otherwise.
std::optional<std::string_view> WholeLineComment(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && IsSpace(line[at])) ++at;
  if (at == line.size() || line[at] != '#') return std::nullopt;
  return line.substr(at + 1);
}

// Sixteen digits of four bits fill the 64-bit value exactly, so the shift drops nothing. The hash
// may be partly written when this returns false.
bool ParseHash(std::string_view text, uint64_t& hash) {
  if (text.size() != kHashDigits) return false;
  hash = 0;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isxdigit(u)) return false;
    hash = hash << 4 | static_cast<uint64_t>(std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10);
  }
  return true;
}

// "# nakrulen VERSION demo N" (the comment's text after the '#'): nothing when it is not
// one, which leaves it a comment like any other.
std::optional<RecordedBy> ParseVersionLine(std::string_view comment) {
  size_t at = 0;
  if (NextWord(comment, at) != kGameWord) return std::nullopt;
  const std::string_view version = NextWord(comment, at);
  uint64_t format = 0;
  // The order of these tests matters: each NextWord call moves at forward, so they take the format
  // word, then the number, then require the end of the line.
  if (version.empty() || version.size() > kLongestVersion ||
      version.find('#') != std::string_view::npos || NextWord(comment, at) != kFormatWord ||
      !ParseNumber(NextWord(comment, at), 0xFFFFFFFFu, format) || !NextWord(comment, at).empty())
    return std::nullopt;
  // Compared as unsigned, bytes from 0x80 up pass, while control characters that do not count as
  // blanks are turned away.
  for (const char c : version)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) return std::nullopt;
  return RecordedBy{std::string(version), format};
}

// A comment that begins with the word "check" is a check line, and must be a whole one.
bool ParseCheckLine(std::string_view comment, int lineNumber, const std::vector<Check>& checks,
                    std::optional<Check>& check, std::string& error) {
  size_t at = 0;
  if (NextWord(comment, at) != kCheckWord) return true;
  uint64_t step = 0, hash = 0;
  if (!ParseNumber(NextWord(comment, at), static_cast<uint64_t>(MaxStep), step) || step < 1 ||
      !ParseHash(NextWord(comment, at), hash) || !NextWord(comment, at).empty()) {
    error = LineError(lineNumber, "a check line is \"# check STEP HASH\": a step from 1 to " +
                                      std::to_string(MaxStep) + " and 16 hex digits");
    return false;
  }
  // The step order of checks is kept apart from that of key changes, so a check and a change may
  // name the same step.
  if (!checks.empty() && static_cast<int64_t>(step) <= checks.back().step) {
    error = LineError(lineNumber, "the check of step " + std::to_string(step) +
                                      " does not come after the check of step " +
                                      std::to_string(checks.back().step));
    return false;
  }
  check = Check{static_cast<int64_t>(step), hash};
  return true;
}

// A line that is a comment from its start: the version line (the second, after a seed line),
// a check line, or nothing.
bool ParseNoteLine(std::string_view comment, int lineNumber, InputScript& script,
                   std::string& error) {
  // A second line that is not a version line falls through, so it can still be a check line.
  if (lineNumber == 2 && script.seed) {
    script.recordedBy = ParseVersionLine(comment);
    if (script.recordedBy) return true;
  }
  std::optional<Check> check;
  if (!ParseCheckLine(comment, lineNumber, script.checks, check, error)) return false;
  if (check) script.checks.push_back(*check);
  return true;
}

}  // namespace

// Keeps bit 7 of each key and drops the rest, so going through State turns a byte of 0xFF into
// 0x80. Code 200 is stored in word 3, bit 8.
HeldKeys HeldKeys::Of(const KeyState& keys) {
  HeldKeys held;
  for (int code = 0; code < 256; ++code)
    if ((keys[code] & 0x80) != 0) held.Hold(static_cast<uint8_t>(code));
  return held;
}

KeyState HeldKeys::State() const {
  KeyState keys{};
  for (int code = 0; code < 256; ++code)
    if (Held(static_cast<uint8_t>(code))) keys[code] = 0x80;
  return keys;
}

// Twenty digits are enough for the largest 64-bit number. The value may be partly written on
// failure, so use it after a true result.
bool ParseNumber(std::string_view text, uint64_t limit, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before it can happen. With limit 4294967295 and value 429496729, a next
    // digit 5 passes, since 4294967290 / 10 is 429496729, but 6 gives 429496728 and is refused.
    // The subtraction is unsigned, so limit must be at least 9.
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

bool ParseInputScript(std::string_view text, InputScript& script, std::string& error) {
  script = {};
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  // The seed is read ahead of the loop because it decides where the text ends. The loop meets the
  // same line again and passes it over as a comment.
  if (!ParseSeedLine(text.substr(0, text.find('\n')), script.seed, error)) return false;
  // A recording is written as the game goes: a last line without its line break is one
  // that was cut off while it was written.
  size_t end = text.size();
  if (script.seed) {
    const size_t lastBreak = text.rfind('\n');
    // For "# seed: 7\n1 Right\n2" the last break is at 17, so end is 18 and the unfinished "2" is
    // left out.
    end = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    if (end == 0) script.seed.reset();  // not even the seed line is whole
  }
  // Room for every line that may be a change (one that starts with a digit) at once, rather
  // than up to twice that as the list grows.
  script.changes.reserve(LinesStartingWithADigit(text.substr(0, end)));

  int lineNumber = 0;
  for (size_t at = 0; at < end;) {
    size_t lineEnd = text.find('\n', at);
    // Without a seed the last line may lack its break and then runs to end. The next at lies
    // beyond end, which stops the loop.
    if (lineEnd == std::string_view::npos || lineEnd > end) lineEnd = end;
    std::string_view line = text.substr(at, lineEnd - at);
    at = lineEnd + 1;
    ++lineNumber;
    // Whole-line comments are handled before the cut at '#' below, which would erase check lines.
    if (const std::optional<std::string_view> comment = WholeLineComment(line)) {
      if (!ParseNoteLine(*comment, lineNumber, script, error)) return false;
      continue;
    }
    line = line.substr(0, line.find('#'));
    std::optional<KeyChange> change;
    // LastStep reads the changes stored so far, so each change has to be stored before the next
    // line is parsed.
    if (!ParseKeyLine(line, lineNumber, script.LastStep(), change, error)) return false;
    if (change) script.changes.push_back(*change);
  }
  return true;
}

std::string WriteInputScript(const InputScript& script) {
  std::string text;
  // One buffer serves the three line writers, as MaxKeyLine (1804) is larger than MaxNoteLine
  // (96).
  char line[MaxKeyLine + 1];
  if (script.seed) {
    text = "# seed: " + std::to_string(*script.seed) + "\n";
    // The version line is written just when there is a seed, because the parser accepts it solely
    // as the second line after one.
    if (script.recordedBy)
      text.append(line, WriteVersionLine(script.recordedBy->version, script.recordedBy->format,
                                         line));
  }
  size_t check = 0;
  // The comparison is strict, so a check of step 60 waits until the change of step 60 is written.
  // The index check carries on from call to call, so no check is written twice.
  const auto writeChecksBefore = [&](int64_t step) {
    for (; check < script.checks.size() && script.checks[check].step < step; ++check)
      text.append(line, WriteCheckLine(script.checks[check].step, script.checks[check].hash, line));
  };
  for (const KeyChange& change : script.changes) {
    writeChecksBefore(change.step);
    text.append(line, WriteKeyLine(change.step, change.keys.State(), line));
  }
  // One past MaxStep, so that a check of the last possible step is written too.
  writeChecksBefore(MaxStep + 1);
  return text;
}

namespace {

// The two special reasons are taken out first because they need wording of their own; the others
// are looked up as errno values.
std::string ReadError(int reason) {
  if (reason == EFBIG) return "larger than " + std::to_string(MaxScriptBytes >> 20) + " MiB";
  if (reason == platform::NotRegularFile) return "not a regular file";
  return std::strerror(reason);
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  int reason = 0;
  if (platform::ReadWholeFile(path.c_str(), MaxScriptBytes, text, reason)) return true;
  error = ReadError(reason);
  return false;
}

bool ReadScriptStream(std::FILE* stream, std::string& text, std::string& error) {
  int reason = 0;
  if (platform::ReadWholeStream(stream, MaxScriptBytes, text, reason)) return true;
  error = ReadError(reason);
  return false;
}

// With no keys held the line is the step alone: 950 gives "950\n" and a length of 4. The length
// leaves out the terminating zero, for which the buffer needs room.
size_t WriteKeyLine(int64_t step, const KeyState& keys, char* out) {
  int length = std::snprintf(out, MaxKeyLine, "%lld", static_cast<long long>(step));
  for (const key::Named& k : key::ScriptNames) {
    if ((keys[k.code] & 0x80) == 0) continue;
    out[length++] = ' ';
    for (const char* c = k.name; *c != '\0'; ++c) out[length++] = *c;
  }
  for (int code = 0; code < 256; ++code) {
    // Named keys were written by the loop above, and skipping them keeps a key from appearing
    // twice.
    if ((keys[code] & 0x80) == 0 || IsNamed(static_cast<uint8_t>(code))) continue;
    length += std::snprintf(out + length, MaxKeyLine - length, " 0x%02X", code);
  }
  out[length++] = '\n';
  out[length] = '\0';
  return static_cast<size_t>(length);
}

// The hash is padded with zeros to 16 digits, because ParseHash refuses a shorter one.
size_t WriteCheckLine(int64_t step, uint64_t hash, char* out) {
  return static_cast<size_t>(std::snprintf(out, MaxNoteLine, "# check %lld %016llx\n",
                                           static_cast<long long>(step),
                                           static_cast<unsigned long long>(hash)));
}

size_t WriteVersionLine(std::string_view version, uint64_t format, char* out) {
  // A string_view need not end in a zero, so the length is passed as the precision of the text.
  const int shown = static_cast<int>(std::min(version.size(), kLongestVersion));
  return static_cast<size_t>(std::snprintf(out, MaxNoteLine, "# %s %.*s %s %llu\n", kGameWord,
                                           shown, version.data(), kFormatWord,
                                           static_cast<unsigned long long>(format)));
}

bool SameKeys(const KeyState& a, const KeyState& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (((a[i] ^ b[i]) & 0x80) != 0) return false;
  return true;
}

// The position moves forward and does not go back, so steps must be asked for in ascending order,
// though some may be skipped. With changes at 1 and 200, step 199 still gets the keys of step 1.
// Before the first change nothing is held. The reference is to held_, so a later call can change
// what it shows.
const KeyState& KeySchedule::KeysFor(int64_t step) {
  while (next_ < changes_.size() && changes_[next_].step <= step) held_ = changes_[next_++].keys.State();
  return held_;
}

}  // namespace inputscript
