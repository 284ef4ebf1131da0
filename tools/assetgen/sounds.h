// SPDX-License-Identifier: MIT
// The five sound effects, synthesised: 16-bit mono samples at kSampleRate.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kSampleRate = 22050;

std::vector<int16_t> MakePiko();  // start of a game: a bright two-note chime
std::vector<int16_t> MakeBan();   // a torpedo hits: a punchy explosion
std::vector<int16_t> MakeSyu();   // firing and dashing: a launch whoosh
std::vector<int16_t> MakeGogo();  // the hull gives way: a deep rumble
std::vector<int16_t> MakeGa();    // a piranha bites: a short hard crunch
