// SPDX-License-Identifier: MIT
// Turned quads for the software devices (raster.cpp): planned when the quad is drawn (its
// parallelogram on the picture, its texels prepared once), drawn into any band of rows later.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/graphics/texel_arena.h"
#include "platform/sdl/graphics/texel_blocks.h"
#include "platform/sdl/graphics/texture.h"

namespace platform::sdl {

// The parallelogram's geometry: screen to (s, t), 0..1 across and down the quad.
struct QuadFrame {
  float originX, originY;  // the top-left corner
  float sdx, sdy, tdx, tdy;
  int x0, y0, x1, y1;      // pixels to look at, clipped to the picture
};

// Texel position = (x0 + s xs + t xt, y0 + s ys + t yt) in a block of width x height texels.
struct TexelMap {
  const uint32_t* texels;
  int width, height;
  float x0, xs, xt, y0, ys, yt;
};

struct TurnedDraw {
  enum class Source : uint8_t {
    Colour,      // no texture: one prepared colour
    Point,       // the nearest texel of a prepared block, stepped in fixed point
    PointFloat,  // the same in floats, for quads fixed point cannot hold
    Linear,      // texels of the texture itself sampled bilinearly, times the colour
  };
  QuadFrame frame;
  Source source;
  SDL_BlendMode mode;
  uint32_t color;  // Colour: the prepared colour; Linear: the quad's colour
  TexelMap map;    // Point, PointFloat: the prepared block; Linear: the texture
};

// The quad renderer's layout: (tl, tr, br), (tl, br, bl), one colour, a parallelogram.
bool IsParallelogram(const gfx::TransformedVertex* quad);

// A parallelogram quad of the texture (or none) in this blend mode and colour (as it takes
// part in blending), sampled bilinearly or not, on a picture of width x height; its texels
// prepared into the arena. False when there is nothing to draw.
bool PlanTurnedQuad(const gfx::TransformedVertex* quad, const SdlTexture* texture,
                    SDL_BlendMode mode, uint32_t color, bool linear, int width, int height,
                    TexelArena& arena, TurnedDraw& draw);

// The pixels [x0, x1) of row y that the quad may draw; false when it draws none there.
bool TurnedRowReach(const TurnedDraw& draw, int y, int& x0, int& x1);

// The quad's pixels within the band's rows (row: a buffer of the caller's).
void DrawTurned(const TurnedDraw& draw, const Band& band, std::vector<uint32_t>& row);

}  // namespace platform::sdl
