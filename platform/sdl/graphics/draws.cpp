// SPDX-License-Identifier: MIT
// Drawing the software devices' draw records into a band of the picture's rows, with the
// pixels of SDL's own fills, copies and scaled copies (pixel_rows.h, texel_blocks.h).
#include "platform/sdl/graphics/draws.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/sdl/graphics/pixel_rows.h"

namespace platform::sdl {

namespace {

// Clips the rows [y, y + h) and the columns [x, x + w) to the picture; false when nothing is left.
bool Clip(int x, int y, int w, int h, int width, int height, int& top, int& bottom) {
  // top and bottom are written even when the result is false because the columns miss the picture,
  // so callers that must report no rows reset them. With a height of 480, y = -10 and h = 30 give
  // rows 0 to 20.
  top = std::max(y, 0);
  bottom = std::min(y + h, height);
  return std::max(x, 0) < std::min(x + w, width) && top < bottom;
}

// Uses the columns as recorded, since fills are clipped to the picture when they are made; only
// the rows still have to be cut to the band.
void Run(const FillDraw& d, const DrawTarget& target) {
  const Band& band = target.band;
  const int top = std::max(d.y, band.top), bottom = std::min(d.y + d.h, band.bottom);
  for (int row = top; row < bottom; ++row) {
    int first = d.x, last = d.x + d.w;
    // Narrow may change first and last, so the pointer and the count are worked out only after it.
    if (!band.Narrow(row, first, last)) continue;
    uint32_t* to = band.Row(row) + first;
    const int n = last - first;
    if (d.mode == SDL_BLENDMODE_NONE) {
      FillRow(to, n, d.source);
    } else if (d.mode == SDL_BLENDMODE_ADD) {
      AddFillRow(to, n, d.source);
    } else {
      BlendFillRow(to, n, d.source);
    }
  }
}

void Run(const BlitDraw& d, const DrawTarget& target) {
  const Band& band = target.band;
  // Blits are recorded unclipped, so both the picture's width and the band's rows have to be
  // applied before any texel is addressed.
  const int firstX = std::max(d.x, 0), lastX = std::min(d.x + d.w, band.width);
  const int firstY = std::max(d.y, band.top), lastY = std::min(d.y + d.h, band.bottom);
  if (firstX >= lastX) return;
  for (int row = firstY; row < lastY; ++row) {
    int first = firstX, last = lastX;
    if (!band.Narrow(row, first, last)) continue;
    const int n = last - first;
    // The source starts as far into the image as clipping and narrowing moved the target: with d.x
    // = -5 and first = 0 the copy begins at texel 5. pitch counts pixels, not bytes, because it is
    // added to a uint32_t pointer.
    const uint32_t* from = d.pixels + static_cast<size_t>(row - d.y) * d.pitch + (first - d.x);
    uint32_t* to = band.Row(row) + first;
    // The order matters: binaryAlpha counts only for blended copies, so a copy without blending
    // writes the transparent texels too.
    if (d.mode == SDL_BLENDMODE_NONE) {
      std::copy(from, from + n, to);
    } else if (d.mode == SDL_BLENDMODE_ADD) {
      AddRow(to, from, n);
    } else if (d.binaryAlpha) {
      CopyOpaqueRow(to, from, n);
    } else {
      BlendRow(to, from, n);
    }
  }
}

void Run(const StretchDraw& d, const DrawTarget& target, std::vector<uint32_t>& scratch) {
  // The blend mode is a template argument of StretchBlock, so it is chosen once here for the whole
  // block. Any mode other than NONE and ADD is drawn as BLEND.
  switch (d.mode) {
    case SDL_BLENDMODE_NONE:
      StretchBlock<SDL_BLENDMODE_NONE>(target.band, d.texels, d.sw, d.sh, d.x, d.y, d.w, d.h, scratch);
      break;
    case SDL_BLENDMODE_ADD:
      StretchBlock<SDL_BLENDMODE_ADD>(target.band, d.texels, d.sw, d.sh, d.x, d.y, d.w, d.h, scratch);
      break;
    default:
      StretchBlock<SDL_BLENDMODE_BLEND>(target.band, d.texels, d.sw, d.sh, d.x, d.y, d.w, d.h, scratch);
      break;
  }
}

// SDL's own blit, as its software renderer copies an image of the same size: clipped to the
// surface's rows, each pixel is what it would be in a blit of the whole image.
void Run(const ImageDraw& d, const DrawTarget& target) {
  // The alpha is kept in the image itself, not in the blit, so it is set before each blit: another
  // record may use the same image with a different alpha.
  SDL_SetSurfaceAlphaMod(d.image, d.alpha);
  // Row 0 of the surface is the band's top row: with the band at 64, an image at y = 70 goes to
  // row 6. An image that begins above the band gets a negative y, and SDL skips the rows outside.
  SDL_Rect place{d.x, d.y - target.band.top, d.image->w, d.image->h};
  SDL_BlitSurface(d.image, nullptr, target.surface, &place);
}

}  // namespace

void RowsOf(const Draw& draw, int width, int height, int& top, int& bottom) {
  top = bottom = 0;
  if (const auto* fill = std::get_if<FillDraw>(&draw)) {
    Clip(fill->x, fill->y, fill->w, fill->h, width, height, top, bottom);
  } else if (const auto* blit = std::get_if<BlitDraw>(&draw)) {
    if (!Clip(blit->x, blit->y, blit->w, blit->h, width, height, top, bottom)) top = bottom = 0;
  } else if (const auto* stretch = std::get_if<StretchDraw>(&draw)) {
    if (!Clip(stretch->x, stretch->y, stretch->w, stretch->h, width, height, top, bottom))
      top = bottom = 0;
  } else if (const auto* turned = std::get_if<TurnedDraw>(&draw)) {
    // The frame's own bounds are handed on, with no clipping here.
    top = turned->frame.y0;
    bottom = turned->frame.y1;
  } else if (const auto* image = std::get_if<ImageDraw>(&draw)) {
    if (!Clip(image->x, image->y, image->image->w, image->image->h, width, height, top, bottom))
      top = bottom = 0;
  }
}

int ReachWidth(const Draw& draw, int width) {
  // The outer max turns a rectangle wholly beside the picture into 0 instead of a negative width.
  // On a picture 640 wide, x = -20 and w = 50 reach 30 columns.
  auto across = [width](int x, int w) { return std::max(0, std::min(x + w, width) - std::max(x, 0)); };
  if (const auto* fill = std::get_if<FillDraw>(&draw)) return fill->w;
  if (const auto* blit = std::get_if<BlitDraw>(&draw)) return across(blit->x, blit->w);
  if (const auto* stretch = std::get_if<StretchDraw>(&draw)) return across(stretch->x, stretch->w);
  if (const auto* turned = std::get_if<TurnedDraw>(&draw)) return turned->frame.x1 - turned->frame.x0;
  if (const auto* image = std::get_if<ImageDraw>(&draw)) return across(image->x, image->image->w);
  return 0;
}

void RowsReplaced(const Draw& draw, int width, int height, int& top, int& bottom) {
  top = bottom = 0;
  // Replacing pixels (no blending) across the whole width; blended draws depend on what is
  // beneath them, even where their alpha is 255 only some of them might.
  auto across = [&](int x, int y, int w, int h, SDL_BlendMode mode) {
    // One uncovered column is enough to refuse the draw. At a width of 640, x = -8 with w = 648
    // passes, but with w = 640 it ends at 632 and does not. Turned draws and images never get here
    // and keep the empty range.
    if (mode != SDL_BLENDMODE_NONE || x > 0 || x + w < width) return;
    if (!Clip(x, y, w, h, width, height, top, bottom)) top = bottom = 0;
  };
  if (const auto* fill = std::get_if<FillDraw>(&draw)) {
    across(fill->x, fill->y, fill->w, fill->h, fill->mode);
  } else if (const auto* blit = std::get_if<BlitDraw>(&draw)) {
    across(blit->x, blit->y, blit->w, blit->h, blit->mode);
  } else if (const auto* stretch = std::get_if<StretchDraw>(&draw)) {
    across(stretch->x, stretch->y, stretch->w, stretch->h, stretch->mode);
  }
}

namespace {

constexpr int kMaxBits = 4096;  // a row of the largest back buffer

// The columns [x, x + w) on row y of a rectangle at (x, top), h tall, within the width.
bool RectReach(int x, int top, int w, int h, int y, int width, int& x0, int& x1) {
  // x0 and x1 are set only when the row lies inside the rectangle, so they mean nothing if this
  // fails.
  if (y < top || y >= top + h) return false;
  x0 = std::max(x, 0);
  x1 = std::min(x + w, width);
  return x0 < x1;
}

}  // namespace

// The upright kinds have the same columns on each of their rows; a turned one has to be worked out
// row by row.
bool RowReach(const Draw& draw, int y, int width, int& x0, int& x1) {
  if (const auto* fill = std::get_if<FillDraw>(&draw))
    return RectReach(fill->x, fill->y, fill->w, fill->h, y, width, x0, x1);
  if (const auto* blit = std::get_if<BlitDraw>(&draw))
    return RectReach(blit->x, blit->y, blit->w, blit->h, y, width, x0, x1);
  if (const auto* stretch = std::get_if<StretchDraw>(&draw))
    return RectReach(stretch->x, stretch->y, stretch->w, stretch->h, y, width, x0, x1);
  if (const auto* turned = std::get_if<TurnedDraw>(&draw)) return TurnedRowReach(*turned, y, x0, x1);
  if (const auto* image = std::get_if<ImageDraw>(&draw))
    return RectReach(image->x, image->y, image->image->w, image->image->h, y, width, x0, x1);
  return false;
}

// The span must lie within the draw's own row y, as RowReach reports it: the blit branch uses y
// and x0 to index its texels and its map without checking them.
void AddReplacedSpans(const Draw& draw, int y, int x0, int x1, CoveredSpans& covered) {
  if (const auto* fill = std::get_if<FillDraw>(&draw)) {
    if (fill->mode == SDL_BLENDMODE_NONE) covered.Add(x0, x1);
  } else if (const auto* blit = std::get_if<BlitDraw>(&draw)) {
    if (blit->mode == SDL_BLENDMODE_NONE) {
      covered.Add(x0, x1);
    } else if (blit->mode == SDL_BLENDMODE_BLEND && blit->binaryAlpha) {
      // Opaque texels replace the pixel (CopyOpaqueRow): their runs, from the texels' own
      // map where they have one.
      const int n = std::min(x1 - x0, kMaxBits);
      // Holds 4096 / 64 = 64 words, one bit for each pixel. n is capped to fit; pixels past the
      // cap are simply not reported as replaced.
      uint64_t found[kMaxBits / 64];
      const uint64_t* bits = found;
      int start = 0;
      if (blit->opaque.bits != nullptr) {
        // The map has its own row length in words and its own first column, so start is a bit
        // index into that row: with opaque.x = 32, blit->x = 100 and x0 = 110 it is 42.
        bits = blit->opaque.bits + static_cast<size_t>(y - blit->y) * blit->opaque.wordsPerRow;
        start = blit->opaque.x + (x0 - blit->x);
      } else {
        OpaqueBits(blit->pixels + static_cast<size_t>(y - blit->y) * blit->pitch + (x0 - blit->x),
                   n, found);
      }
      covered.Add(bits, start, x0, n);
    }
  } else if (const auto* stretch = std::get_if<StretchDraw>(&draw)) {
    if (stretch->mode == SDL_BLENDMODE_NONE) covered.Add(x0, x1);
  }
}

namespace {

// Compares the bytes, not the values: 0.0 and -0.0 count as different, and a NaN equals itself. A
// difference that might alter a pixel is therefore never taken for equality.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads w * h texels in one go, so the blocks must be packed without gaps between rows. The cast
// comes first so that the product is computed as size_t, not int.
bool SameTexels(const uint32_t* a, const uint32_t* b, int w, int h) {
  return a == b || std::memcmp(a, b, static_cast<size_t>(w) * h * sizeof(uint32_t)) == 0;
}

bool Same(const FillDraw& a, const FillDraw& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.source == b.source &&
         a.mode == b.mode;
}
// The opaque map is left out because Run does not read it: it has no effect on the pixels drawn.
bool Same(const BlitDraw& a, const BlitDraw& b) {
  return a.pixels == b.pixels && a.pitch == b.pitch && a.x == b.x && a.y == b.y && a.w == b.w &&
         a.h == b.h && a.mode == b.mode && a.binaryAlpha == b.binaryAlpha;
}
// The sizes are compared before the texels, so SameTexels reads no further than either block goes.
bool Same(const StretchDraw& a, const StretchDraw& b) {
  return a.sw == b.sw && a.sh == b.sh && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
         a.mode == b.mode && SameTexels(a.texels, b.texels, a.sw, a.sh);
}
bool Same(const TurnedDraw& a, const TurnedDraw& b) {
  const QuadFrame &f = a.frame, &g = b.frame;
  const TexelMap &m = a.map, &n = b.map;
  if (a.source != b.source || a.mode != b.mode || a.color != b.color) return false;
  if (!SameBits(f.originX, g.originX) || !SameBits(f.originY, g.originY) ||
      !SameBits(f.sdx, g.sdx) || !SameBits(f.sdy, g.sdy) || !SameBits(f.tdx, g.tdx) ||
      !SameBits(f.tdy, g.tdy) || f.x0 != g.x0 || f.y0 != g.y0 || f.x1 != g.x1 || f.y1 != g.y1) {
    return false;
  }
  // A draw of plain colour uses no texels, so its map is not compared.
  if (a.source == TurnedDraw::Source::Colour) return true;
  if (m.width != n.width || m.height != n.height || !SameBits(m.x0, n.x0) ||
      !SameBits(m.xs, n.xs) || !SameBits(m.xt, n.xt) || !SameBits(m.y0, n.y0) ||
      !SameBits(m.ys, n.ys) || !SameBits(m.yt, n.yt)) {
    return false;
  }
  // Linear draws are compared by the address of their texels; the remaining textured ones may have
  // equal texels in different blocks, so their contents are compared.
  if (a.source == TurnedDraw::Source::Linear) return m.texels == n.texels;  // the texture's
  return SameTexels(m.texels, n.texels, m.width, m.height);
}
bool Same(const ImageDraw& a, const ImageDraw& b) {
  return a.image == b.image && a.x == b.x && a.y == b.y && a.alpha == b.alpha;
}

}  // namespace

// The kinds must be compared first: std::get throws if b holds another kind than a. The visit then
// picks the overload of Same for that kind, so a kind added to Draw does not compile until it has
// one.
bool SameDraw(const Draw& a, const Draw& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& first) {
        return Same(first, std::get<std::decay_t<decltype(first)>>(b));
      },
      a);
}

// Unlike SameDraw, this chain compiles without a branch for a newly added kind, which would then
// draw nothing; the chains above that find rows and columns are alike in this. Only stretched and
// turned draws use scratch.
void RunDraw(const Draw& draw, const DrawTarget& target, std::vector<uint32_t>& scratch) {
  if (const auto* fill = std::get_if<FillDraw>(&draw)) {
    Run(*fill, target);
  } else if (const auto* blit = std::get_if<BlitDraw>(&draw)) {
    Run(*blit, target);
  } else if (const auto* stretch = std::get_if<StretchDraw>(&draw)) {
    Run(*stretch, target, scratch);
  } else if (const auto* turned = std::get_if<TurnedDraw>(&draw)) {
    DrawTurned(*turned, target.band, scratch);
  } else if (const auto* image = std::get_if<ImageDraw>(&draw)) {
    Run(*image, target);
  }
}

}  // namespace platform::sdl
