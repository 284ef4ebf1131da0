// SPDX-License-Identifier: MIT
// Which texels of a block are not transparent: a bit each (OpaqueBits), a row of whole words
// per row of texels.
#pragma once

#include <cstdint>

namespace platform::sdl {

struct OpaqueMap {
  const uint64_t* bits = nullptr;  // of the first row drawn; none: not known beforehand
  int wordsPerRow = 0;
  int x = 0;  // the bit of the first texel of each row that is drawn
};

}  // namespace platform::sdl
