// SPDX-License-Identifier: MIT
// Prepared looks for the software devices: a texel rectangle already scaled to its on-screen
// size and multiplied by its colour, for quads drawn the same way frame after frame, so that
// drawing one is a row copy. A look is prepared the second time it is asked for, so one-off
// looks (growing, fading bubbles) cost no preparation. A fixed table and a budget of pixels,
// least recently used out first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/graphics/texel_blocks.h"
#include "platform/sdl/graphics/texture.h"

namespace platform::sdl {

class PreparedLooks {
 public:
  struct Look {
    std::vector<uint32_t> pixels;  // width x height, ready to blend; empty while only seen once
    bool binaryAlpha = false;
    std::vector<uint64_t> opaque;  // with binary alpha: where it is not transparent
    int opaqueWords = 0;
  };

  // No look of more than so many pixels is kept (none before this is set).
  void SetLargestLook(int64_t pixels) { largestLook_ = pixels; }

  // The look of `source` of the texture drawn width x height in `color`, blended; null the
  // first time it is asked for (it is only remembered then) and for looks too large. `now`
  // counts the draws, for the least recently used. Looks used at `pinnedSince` or later are
  // kept whatever comes (a recorded frame still draws from them): where room could only be
  // made by dropping one of those, null.
  const Look* Find(const SdlTexture& texture, const SDL_Rect& source, int width, int height,
                   uint32_t color, uint64_t now, uint64_t pinnedSince = UINT64_MAX);
  void Clear();  // every look goes, and its memory
  // Counts the looks made and dropped: while it stays, every look keeps its pixels.
  uint64_t changes() const { return changes_; }

 private:
  struct Key {
    uint32_t texture = 0;
    int32_t x = 0, y = 0, w = 0, h = 0, dw = 0, dh = 0;
    uint32_t color = 0;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    Look look;
    uint64_t lastUse = 0;  // 0: a free entry
  };
  static constexpr int Entries = 256;
  static constexpr int64_t PixelsBudget = 64 * 65536;  // all looks together, 16 MB

  void Drop(Entry& entry);
  void Build(Entry& entry, const SdlTexture& texture, const SDL_Rect& source, uint32_t color);

  int64_t largestLook_ = 0;
  Entry entries_[Entries];
  int64_t pixels_ = 0;
  uint64_t changes_ = 0;
  std::vector<uint32_t> texels_;  // the texels of the look being built, coloured
  std::vector<uint32_t> row_;     // one row of them as it lands in the look
};

}  // namespace platform::sdl
