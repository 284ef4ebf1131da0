#include "tools/soak/script_generator.h"

#include <algorithm>
#include <random>
#include <vector>

namespace soak {

namespace {

// std::mt19937 gives the same numbers everywhere; the reductions are our own so that no
// library's distribution can change a script.
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  int64_t Below(int64_t n) { return static_cast<int64_t>(engine_() % static_cast<uint64_t>(n)); }
  int64_t Between(int64_t low, int64_t high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937 engine_;
};

const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
const char* const kFireKeys[] = {"Z", "Return", "Space"};

constexpr int64_t kFirstPrompt = 103;        // the title accepts Space from this step on
constexpr int64_t kFirstQuietBy = 10000;
constexpr int64_t kQuietEvery = 50000;

class Writer {
 public:
  Writer(std::string& out, int64_t steps, ScriptSummary& summary)
      : out_(out), steps_(steps), summary_(summary) {}

  // From `step` on exactly `keys` are held; false once the script's end is passed.
  bool Hold(int64_t step, const std::vector<const char*>& keys) {
    if (step > steps_) return false;
    out_ += std::to_string(step);
    for (const char* key : keys) {
      out_ += ' ';
      out_ += key;
    }
    out_ += '\n';
    ++summary_.changes;
    return true;
  }

 private:
  std::string& out_;
  int64_t steps_;
  ScriptSummary& summary_;
};

// Zero to two arrows (now and then three), any combination, opposite ones included.
void AddArrows(Random& random, std::vector<const char*>& keys, int upPercent) {
  const int64_t roll = random.Below(100);
  const int count = roll < 15 ? 0 : roll < 60 ? 1 : roll < 92 ? 2 : 3;
  bool used[4] = {};
  if (random.Chance(upPercent)) {
    used[0] = true;
    keys.push_back(kArrows[0]);
  }
  for (int i = static_cast<int>(keys.size()); i < count; ++i) {
    const int64_t arrow = random.Below(4);
    if (used[arrow]) continue;
    used[arrow] = true;
    keys.push_back(kArrows[arrow]);
  }
}

int64_t Fight(Random& random, Writer& writer, int64_t at, int64_t length) {
  const int64_t end = at + length;
  std::vector<const char*> keys;
  while (at < end) {
    keys.clear();
    if (!random.Chance(12)) {  // else: let go of everything
      AddArrows(random, keys, 20);
      if (random.Chance(40))
        for (const char* fire : kFireKeys)
          if (random.Chance(45)) keys.push_back(fire);
      if (random.Chance(15)) keys.push_back("X");
      if (random.Chance(3)) keys.push_back("C");
      if (random.Chance(3)) keys.push_back("V");
    }
    if (!writer.Hold(at, keys)) return at;
    at += random.Between(4, 40);
  }
  return end;
}

int64_t Quiet(Random& random, Writer& writer, int64_t at, int64_t length) {
  const int64_t end = at + length;
  // Start a game from wherever the last stretch ended: a press on a game-over screen goes
  // to the title, a later one leaves the title's prompt; in a game they only fire.
  for (int64_t press : {int64_t{0}, int64_t{170}, int64_t{340}}) {
    if (!writer.Hold(at + press, {kFireKeys[random.Below(3)]})) return at + press;
    if (!writer.Hold(at + press + 1, {})) return at + press + 1;
  }
  at += 400;
  std::vector<const char*> keys;
  while (at < end) {
    keys.clear();
    AddArrows(random, keys, 70);
    if (!writer.Hold(at, keys)) return at;
    at += random.Between(10, 40);
  }
  return end;
}

}  // namespace

std::string GenerateScript(uint32_t seed, int64_t steps, ScriptSummary* summary) {
  ScriptSummary local;
  ScriptSummary& s = summary != nullptr ? *summary : local;
  s = ScriptSummary{};
  std::string out = "# nakrulen-soak input script, seed " + std::to_string(seed) + ", " +
                    std::to_string(steps) + " steps\n";
  Random random(seed);
  Writer writer(out, steps, s);
  writer.Hold(kFirstPrompt, {"Space"});
  int64_t at = kFirstPrompt + 1;
  int64_t quietDue = kFirstQuietBy;
  while (at <= steps) {
    const int64_t roll = random.Below(100);
    if (at >= quietDue || roll < 6) {
      const int64_t length = random.Between(20000, 30000);
      ++s.quietStretches;
      s.quietSteps += std::min(length, steps - at + 1);
      at = Quiet(random, writer, at, length);
      quietDue = at + kQuietEvery;
    } else if (roll < 16) {
      writer.Hold(at, {});
      at += random.Between(300, 4000);
    } else {
      at = Fight(random, writer, at, random.Between(500, 5000));
    }
  }
  return out;
}

}  // namespace soak
