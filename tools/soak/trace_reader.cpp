/*
 * Turns one line of trace text into a StepView, or gives the reason it cannot. ReadTraceLine walks
 * the line's top-level object with a Scanner, which keeps only a view of the text and a position,
 * so the line must outlive it. Keys may come in any order: known ones fill the view, others are
 * stepped over, and whether the required ones were there is settled at the end. Entries of the
 * objects array go to ReadObject, which tells values apart by position alone. Nothing rewinds
 * after a failed read, so the first failure gives up the whole line.
 */
#include "tools/soak/trace_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace soak {

namespace {

// Reads one trace line in place, without building a tree: a line of a full pool is
// 150 kB, and a trace has one per step.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  // On a mismatch only white space is consumed, so a caller can use it as a question, such as
  // whether "]" closes an empty array, and then read an element from the same place.
  bool Take(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // A string without escapes that matter here (keys); escapes are stepped over.
  bool String(std::string_view& out) {
    if (!Take('"')) return false;
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    // The test is >= because stepping over an escape moves two places: a text that ends in a
    // backslash leaves at_ one past the size. Nothing more may be read after this failure, since
    // substr throws from such a position.
    if (at_ >= text_.size()) return false;
    // The view points into the line and keeps escapes as written, so a key spelled with escapes
    // matches no field name.
    out = text_.substr(start, at_ - start);
    ++at_;
    return true;
  }

  // A number, or null (isNull set, value NaN).
  bool Number(double& value, bool& isNull) {
    SkipSpace();
    isNull = false;
    if (text_.substr(at_, 4) == "null") {
      at_ += 4;
      isNull = true;
      value = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    const size_t start = at_;
    // Gathers characters that can occur in a number without judging their order; strtod does that
    // below. "1-2" is gathered whole, but strtod stops after the "1", so the comparison of end
    // fails.
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '-' || text_[at_] == '+' || text_[at_] == '.' ||
                                  text_[at_] == 'e' || text_[at_] == 'E'))
      ++at_;
    // The limit of 40 keeps the digits and their terminator within number[48]. The copy is needed
    // because strtod wants a terminated string, which a view is not.
    if (at_ == start || at_ - start > 40) return false;
    char number[48];
    text_.copy(number, at_ - start, start);
    number[at_ - start] = '\0';
    char* end = nullptr;
    value = std::strtod(number, &end);
    return end == number + (at_ - start);
  }

  bool WholeNumber(int64_t low, int64_t high, int64_t& out) {
    double value = 0;
    bool isNull = false;
    // Judges the value, not the spelling, so "3.0" and "1e3" count as whole. An overflow to
    // infinity equals its own floor but fails the range test, which also keeps the cast below
    // defined.
    if (!Number(value, isNull) || isNull || value != std::floor(value) ||
        value < static_cast<double>(low) || value > static_cast<double>(high))
      return false;
    out = static_cast<int64_t>(value);
    return true;
  }

  // Any JSON value, stepped over.
  bool Skip(int depth = 0) {
    // Bounds the recursion, so deeply nested input fails instead of using up the stack.
    if (depth > 16) return false;
    SkipSpace();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') {
      std::string_view ignored;
      return String(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++at_;
      if (Take(close)) return true;
      // An element must follow each comma: in "[1,]" the inner Skip meets "]" where a value should
      // start and fails.
      do {
        if (c == '{') {
          std::string_view key;
          if (!String(key) || !Take(':')) return false;
        }
        if (!Skip(depth + 1)) return false;
      } while (Take(','));
      return Take(close);
    }
    for (std::string_view word : {"true", "false", "null"}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    }
    double value = 0;
    bool isNull = false;
    return Number(value, isNull);
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r'))
      ++at_;
  }

  std::string_view text_;
  size_t at_ = 0;
};

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// [slot, kind, side, state, timer, x, y, z, vx, vy, scaleX, scaleY, angle, heading,
//  strength, facing, visible, animTick, target, srcX, srcY, srcW, srcH, color, additive]
bool ReadObject(Scanner& in, ObjectView& o, std::string& error) {
  // Set ahead so that each early return carries it. It stays set after a success too, so error
  // means something only when the line is Bad.
  error = "an object that is not an array of 25 numbers";
  if (!in.Take('[')) return false;
  int32_t* ints[] = {&o.slot, &o.kind, &o.side, &o.state};
  for (int i = 0; i < 25; ++i) {
    if (i > 0 && !in.Take(',')) return false;
    double value = 0;
    bool isNull = false;
    if (!in.Number(value, isNull)) return false;
    // Positions 5 to 14 land in values[0] to values[9]: x at 5 goes to values[0], strength at 14
    // to values[9].
    if (i >= 5 && i < 15) {
      // null is how the trace writes a value that is not finite; out of float range is not
      // finite either (and must not be converted as it is).
      o.values[i - 5] = isNull || std::fabs(value) > std::numeric_limits<float>::max()
                            ? std::numeric_limits<float>::infinity()
                            : static_cast<float>(value);
    } else if (isNull) {
      return false;
    } else if (i < 4) {
      // The range is tested before the cast, as converting a double that int32_t cannot hold is
      // undefined. Position 4 and positions 15 to 24 match no branch: they must be numbers, but
      // are not stored.
      if (value != std::floor(value) || value < static_cast<double>(kInt32Min) ||
          value > static_cast<double>(kInt32Max))
        return false;
      *ints[i] = static_cast<int32_t>(value);
    }
  }
  return in.Take(']');
}

}  // namespace

TraceLine ReadTraceLine(std::string_view line, StepView& step, std::string& error) {
  Scanner in(line);
  auto bad = [&](const std::string& why) {
    error = why;
    return TraceLine::Bad;
  };
  if (!in.Take('{')) return bad("not a JSON object");

  // Ties each key to its place in this call's step; the same index marks it in seen, so a field
  // added here becomes required as well.
  const struct {
    const char* key;
    int32_t* field;
  } fields[] = {
      {"scene", &step.scene},           {"titleState", &step.titleState},
      {"playState", &step.playState},   {"playFrame", &step.playFrame},
      {"fadeLevel", &step.fadeLevel},   {"scrollX", &step.scrollX},
      {"health", &step.health},         {"sinking", &step.sinking},
      {"sinkFrames", &step.sinkFrames}, {"killCount", &step.killCount},
  };
  constexpr int kFieldCount = sizeof fields / sizeof fields[0];
  bool seen[kFieldCount] = {};
  bool loaded = false, hasStep = false, hasSounds = false, hasObjects = false;
  // Callers reuse one view for many lines, so what the last line left must go first.
  step.sounds.clear();
  step.objects.clear();

  if (!in.Take('}')) {
    do {
      std::string_view key;
      if (!in.String(key) || !in.Take(':')) return bad("not a JSON object");
      int64_t number = 0;
      bool known = false;
      for (int i = 0; i < kFieldCount; ++i) {
        if (key != fields[i].key) continue;
        if (!in.WholeNumber(kInt32Min, kInt32Max, number))
          return bad(std::string("no whole number \"") + fields[i].key + "\"");
        *fields[i].field = static_cast<int32_t>(number);
        seen[i] = known = true;
      }
      // In a do-while, continue jumps to the condition, so the comma after this value is still
      // taken.
      if (known) continue;
      if (key == "step") {
        // Numbers are read as doubles, which hold every whole number up to 2^53 exactly.
        if (!in.WholeNumber(1, INT64_C(1) << 53, number)) return bad("no step number");
        step.step = number;
        hasStep = true;
      } else if (key == "sounds") {
        if (!in.Take('[')) return bad("no \"sounds\" array");
        if (!in.Take(']')) {
          do {
            if (!in.WholeNumber(kInt32Min, kInt32Max, number))
              return bad("a sound that is not a whole number");
            step.sounds.push_back(static_cast<int32_t>(number));
          } while (in.Take(','));
          if (!in.Take(']')) return bad("no \"sounds\" array");
        }
        hasSounds = true;
      } else if (key == "objects") {
        if (!in.Take('[')) return bad("no \"objects\" array");
        if (!in.Take(']')) {
          do {
            step.objects.emplace_back();
            if (!ReadObject(in, step.objects.back(), error)) return TraceLine::Bad;
          } while (in.Take(','));
          if (!in.Take(']')) return bad("no \"objects\" array");
        }
        hasObjects = true;
      } else {
        // The key alone marks the start-up line; its value is skipped like that of an unknown key.
        if (key == "loaded") loaded = true;
        if (!in.Skip()) return bad("not a JSON object");
      }
    } while (in.Take(','));
    if (!in.Take('}')) return bad("not a JSON object");
  }
  if (!in.AtEnd()) return bad("more after the JSON object");
  step.objectCount = step.objects.size();
  // Comes before the checks for required keys, so a start-up line may lack them.
  if (loaded) return TraceLine::Loaded;
  if (!hasStep) return bad("no step number");
  for (int i = 0; i < kFieldCount; ++i)
    if (!seen[i]) return bad(std::string("no whole number \"") + fields[i].key + "\"");
  if (!hasSounds || !hasObjects) return bad("no \"sounds\" or \"objects\" array");
  return TraceLine::Step;
}

}  // namespace soak
