// SPDX-License-Identifier: MIT
// The draws of the software devices, each as a record of what it draws: made when the game
// draws, drawn into the back buffer then (straight through) or at the frame's end, band by
// band (banded_frame.h). Everything a record points to (texels of a texture, a prepared look,
// prepared texels, a rendered text) stays until the frame is drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/sdl/graphics/covered_spans.h"
#include "platform/sdl/graphics/raster.h"
#include "platform/sdl/graphics/texel_blocks.h"

namespace platform::sdl {

// A rectangle of one colour, clipped to the picture: the pixels replaced (source is the
// pixel to write), blended or added (source is the colour prepared as a texel).
struct FillDraw {
  int x, y, w, h;
  uint32_t source;
  SDL_BlendMode mode;
};

// Rows of pixels ready to be put (a texture's own, its doubled copy, a prepared look), w x h
// at (x, y), not clipped; binaryAlpha: each is opaque or fully transparent.
struct BlitDraw {
  const uint32_t* pixels;
  int pitch;
  int x, y, w, h;
  SDL_BlendMode mode;
  bool binaryAlpha;
  OpaqueMap opaque;  // where binaryAlpha's opaque texels are, where known
};

// A prepared block of sw x sh texels stretched onto the w x h rectangle at (x, y), exactly as
// SDL's scaled copy steps through it (StretchBlock).
struct StretchDraw {
  const uint32_t* texels;
  int sw, sh;
  int x, y, w, h;
  SDL_BlendMode mode;
};

// An image SDL blits, blended (a rendered text), at (x, y), its alpha times alpha / 255.
struct ImageDraw {
  SDL_Surface* image;
  int x, y;
  uint8_t alpha;
};

using Draw = std::variant<FillDraw, BlitDraw, StretchDraw, TurnedDraw, ImageDraw>;

// The rows [top, bottom) of a picture of width x height that the draw may write; none when
// top >= bottom.
void RowsOf(const Draw& draw, int width, int height, int& top, int& bottom);
// How many columns of a picture width wide the draw may write.
int ReachWidth(const Draw& draw, int width);
// The rows of it in which the draw replaces every pixel, whatever was there: what was drawn
// there before it cannot be seen afterwards. None when top >= bottom.
void RowsReplaced(const Draw& draw, int width, int height, int& top, int& bottom);

// The pixels [x0, x1) of row y that the draw may write (on a picture width wide); false when
// it writes none there.
bool RowReach(const Draw& draw, int y, int width, int& x0, int& x1);
// Adds to covered the pixels of [x0, x1) of row y that the draw replaces whatever lies
// beneath: all of them for a fill or copy without blending, the opaque texels of a copy
// whose texels are opaque or fully transparent, none for anything else.
void AddReplacedSpans(const Draw& draw, int y, int x0, int x1, CoveredSpans& covered);

// True when the two draw the very same pixels over the same pixels: the same kind, place,
// colour and blending, and the same texels (compared texel for texel where they were
// prepared for the draw; where they belong to a texture, a look or a text, by their place,
// which the caller knows to be unchanged).
bool SameDraw(const Draw& a, const Draw& b);

// Where a draw goes: a band of the picture's rows, and an SDL surface over the same pixels
// (its row 0 is the band's top row, its clip rectangle the band's rows) for the images.
struct DrawTarget {
  Band band;
  SDL_Surface* surface;
};
// Draws the draw's pixels within the target's rows (scratch: a buffer for its rows).
void RunDraw(const Draw& draw, const DrawTarget& target, std::vector<uint32_t>& scratch);

}  // namespace platform::sdl
