// The software devices' frame as a list of draws, drawn at its end band by band: strips of
// BandRows rows (40 KB at 640 pixels across), small enough to stay in the processor's cache
// while every draw that touches them runs, in the order they were made. So each band of the
// back buffer is written once a frame, whatever the number of draws, and the result is, pixel
// for pixel, that of drawing the list straight through: every draw works out each row on its
// own, whichever rows it is given.
//
// Two things are not drawn at all, for they cannot change a pixel:
//  - what lies beneath a draw that replaces every pixel of a band (a fill or a copy without
//    blending, across the whole width: the clear, the sea's bands, the black of the game-over
//    screen); blended draws never hide anything, even opaque ones, since only some of their
//    texels might be;
//  - a band no draw touches: it keeps the pixels it has.
// A band is drawn in a buffer of its own, then compared with what the back buffer holds (the
// last frame): only rows that differ are written, and they are marked as changed for the
// present, while the band is still in the cache.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/graphics/changed_rows.h"
#include "platform/sdl/graphics/draws.h"
#include "platform/sdl/graphics/texel_arena.h"

namespace platform::sdl {

class BandedFrame {
 public:
  static constexpr int BandRows = 16;

  BandedFrame() = default;
  BandedFrame(const BandedFrame&) = delete;
  BandedFrame& operator=(const BandedFrame&) = delete;
  ~BandedFrame();

  // For a back buffer of width x height in this 32-bit pixel format; forgets any draws. False
  // when the band's surface cannot be made.
  bool Resize(int width, int height, uint32_t format);

  // Where the draws being recorded put their prepared texels.
  TexelArena& arena() { return arena_; }
  bool empty() const { return draws_.empty(); }
  void Add(const Draw& draw);

  // Draws the list into the picture (width x height pixels, pitch in pixels) band by band,
  // marks the rows that changed, and forgets the draws.
  void Rasterise(uint32_t* pixels, int pitch, ChangedRows& changed);
  // Forgets the draws without drawing them.
  void Discard();

 private:
  struct BandDraws {
    std::vector<uint32_t> draws;  // indices into draws_, in order
    bool replaced = false;        // the first of them replaces every pixel of the band
  };
  void DrawBand(int band, uint32_t* pixels, int pitch, ChangedRows& changed);

  int width_ = 0, height_ = 0;
  std::vector<Draw> draws_;
  std::vector<BandDraws> bands_;
  std::vector<uint32_t> buffer_;  // one band's pixels, BandRows x width
  SDL_Surface* bandSurface_ = nullptr;  // over buffer_, for the images SDL blits
  TexelArena arena_;
  std::vector<uint32_t> scratch_;
};

}  // namespace platform::sdl
