// SPDX-License-Identifier: MIT
// The game's random numbers: srand and rand, as the game seeds and draws them, from a
// generator of our own instead of the C library's. It is glibc's default generator (the
// additive feedback generator of random(3) with 31 words of state), number for number, so
// that a seed plays the same game on every build, whatever C library it has (the browser
// build's draws other numbers), and every recording made so far plays as it always has.
#pragma once

#include <array>
#include <cstdint>

namespace rng {

// The largest number rand gives, as glibc's RAND_MAX.
inline constexpr int32_t RandMax = 0x7FFFFFFF;

// Starts the numbers anew from a seed; 0 counts as 1. Until the first srand the numbers are
// those of seed 1.
void srand(uint32_t seed);
// The next number, 0..RandMax.
int32_t rand();

// The generator's whole state: its last 31 words, the oldest first. The next word it
// makes is words[0] + words[28] (mod 2^32), and the next number that word shifted right
// by one. Equal states draw the same numbers from here on, whatever came before them; for
// hashing the state of a game.
struct State {
  std::array<uint32_t, 31> words;
  bool operator==(const State&) const = default;
};
State CurrentState();

}  // namespace rng
