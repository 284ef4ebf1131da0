// SPDX-License-Identifier: MIT
// The software devices' frame as a list of draws, drawn at its end band by band: strips of
// BandRows rows (40 KB at 640 pixels across), small enough to stay in the processor's cache
// while every draw that touches them runs, in the order they were made. So each band of the
// back buffer is written once a frame, whatever the number of draws, and the result is, pixel
// for pixel, that of drawing the list straight through: every draw works out each row on its
// own, whichever rows it is given.
//
// Shortcuts, each of which leaves every pixel as drawing the list straight through would:
//  - What lies beneath a draw that replaces every pixel of a band (a fill or a copy without
//    blending across the whole width: the clear, the sea's bands, the game-over screen's
//    black) is not drawn, and the band's old pixels are not read. Blended draws hide
//    nothing, even where their alpha is 255, since only some of their texels might be.
//  - A band that is one colour so far (a replacing fill) and then gets a fill over all of it
//    (the title's veil, a fade) is the first colour put under the second, worked out once
//    with the one-pixel code that the row functions match: one fill, not two.
//  - A band that starts with a replacing draw and whose draws are the very ones that drew it
//    last frame (the same places, colours and texels) has the pixels it had: it is left
//    alone, unless something else wrote into the back buffer since (ForgetLastFrame).
//  - A band no draw touches keeps its pixels.
//  - Within a band, a row of a draw is not drawn where later draws replace every pixel it
//    could touch, whatever lies beneath: fills and copies without blending, and the opaque
//    texels of copies whose texels are all opaque or fully transparent (the sprites drawn
//    as they are, whose opaque texels replace the pixel). What it would have drawn there is
//    overwritten, so it cannot show.
// A band is drawn in a buffer of its own (or, one colour, not at all) and compared with what
// the back buffer holds, the last frame: only rows that differ are written, and they are
// marked as changed for the present, while the band is still in the cache.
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
  // Draws that hide others are looked for where the draws cover the band this many times
  // over: below that, looking costs more than it saves.
  static constexpr int HidingDepth = 3;

  BandedFrame() = default;
  BandedFrame(const BandedFrame&) = delete;
  BandedFrame& operator=(const BandedFrame&) = delete;
  ~BandedFrame();

  // For a back buffer of width x height in this 32-bit pixel format; forgets any draws. False
  // when the band's surface cannot be made.
  bool Resize(int width, int height, uint32_t format);

  // Where the draws being recorded put their prepared texels.
  TexelArena& arena() { return frames_[current_].arena; }
  bool empty() const { return !frames_[current_].touched; }
  void Add(const Draw& draw);

  // Draws the list into the picture (width x height pixels, pitch in pixels) band by band,
  // marks the rows that changed, and forgets the draws (keeping them to compare the next
  // frame's with).
  void Rasterise(uint32_t* pixels, int pitch, ChangedRows& changed);
  // Forgets the draws without drawing them.
  void Discard();
  // The back buffer was written otherwise, or what the last frame's draws point to may have
  // changed: no band is taken to be as it was.
  void ForgetLastFrame() { lastFrameKnown_ = false; }

 private:
  struct BandDraws {
    std::vector<uint32_t> draws;  // indices into the frame's draws, in order
    bool replaced = false;        // the band's old pixels do not show
    bool uniform = false;         // replaced by one colour, under the draws
    uint32_t color = 0;
    int64_t area = 0;             // of the draws within the band, overlaps counted again
  };
  struct Recorded {
    bool touched = false;  // some band has something to draw
    std::vector<Draw> draws;
    std::vector<BandDraws> bands;
    TexelArena arena;
  };
  void Clear(Recorded& frame);
  bool SameAsLastFrame(int band) const;
  void DrawBand(int band, uint32_t* pixels, int pitch, ChangedRows& changed);
  // The columns of each row of each of the band's draws that may show, into columns_.
  void FindShownColumns(const BandDraws& list, int top, int bottom);

  int width_ = 0, height_ = 0;
  Recorded frames_[2];  // the frame being recorded, and the last one drawn
  int current_ = 0;
  bool lastFrameKnown_ = false;
  std::vector<uint32_t> buffer_;  // one band's pixels, BandRows x width
  SDL_Surface* bandSurface_ = nullptr;  // over buffer_, for the images SDL blits
  std::vector<uint32_t> scratch_;
  std::vector<int16_t> columns_;  // per draw of the band being drawn, [first, end) per row
  CoveredSpans covered_;
};

}  // namespace platform::sdl
