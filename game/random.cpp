#include "game/random.h"

namespace rng {

namespace {

constexpr int kWords = 31;
constexpr int kSeparation = 3;   // each word adds the words 31 and 3 before it
constexpr int kDiscarded = 310;  // srand throws the first numbers away, ten per word

// The last 31 words as a ring, the oldest at `oldest`: the next word is it plus the word 3
// before the next (28 places on in the ring), and takes its place.
struct Generator {
  uint32_t words[kWords];
  int oldest;

  constexpr uint32_t Next() {
    uint32_t& word = words[oldest];
    word += words[(oldest + kWords - kSeparation) % kWords];
    oldest = (oldest + 1) % kWords;
    return word >> 1;
  }
};

// The first 31 words from the seed by the "minimal standard" multiplier, 16807 x mod
// 2^31 - 1, worked out without overflow in signed 32-bit steps as glibc does (a seed above
// 2^31 - 1 is the negative number of its bits). Words 0 to 2 then also stand as the words
// 31 to 33, so word 3 is the oldest.
constexpr Generator Seeded(uint32_t seed) {
  Generator g{};
  int32_t word = static_cast<int32_t>(seed == 0 ? 1u : seed);
  g.words[0] = static_cast<uint32_t>(word);
  for (int i = 1; i < kWords; ++i) {
    const int32_t hi = word / 127773;
    const int32_t lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    g.words[i] = static_cast<uint32_t>(word);
  }
  g.oldest = kSeparation;
  for (int i = 0; i < kDiscarded; ++i) g.Next();
  return g;
}

// Seed 1's state, made by the compiler: the numbers are right before the first srand, even
// during static initialisation.
Generator generator = Seeded(1);

}  // namespace

void srand(uint32_t seed) { generator = Seeded(seed); }

int32_t rand() { return static_cast<int32_t>(generator.Next()); }

State CurrentState() {
  State state{};
  for (int i = 0; i < kWords; ++i)
    state.words[i] = generator.words[(generator.oldest + i) % kWords];
  return state;
}

}  // namespace rng
