// SPDX-License-Identifier: MIT
// Turned quads for the software devices, drawn into the back buffer by our own rasteriser.
//
// SDL's software renderer draws triangles through a generic per-pixel blitter that divides
// twice per pixel and scans each triangle's whole bounding box: a turned 60 x 60 burst costs
// about a millisecond. Here a quad is a parallelogram: each row's span is worked out, each
// pixel takes the texel under its centre, and colour and blending use the same arithmetic as
// SDL's blitters (so a turned quad looks like its unturned copy). The texels the quad shows
// are multiplied by its colour once per quad, not once per pixel. Each row of a quad is worked
// out on its own, so drawing it band by band gives the pixels of drawing it whole.
#include "platform/sdl/graphics/raster.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/graphics/pixel_rows.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

// Narrows the x range [from, to) of a row to where 0 <= value0 + x * step < 1.
inline void Span(float value0, float step, float& from, float& to) {
  if (step == 0.0f) {
    if (value0 < 0.0f || value0 >= 1.0f) to = from;  // the whole row, or none of it
    return;
  }
  float a = (0.0f - value0) / step, b = (1.0f - value0) / step;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
}

// The pixels of row y that may have their centre in the quad (a pixel of slack each side;
// the caller tests s and t), with (s, t) at the first of them. False when there are none.
struct RowSpan {
  int first, last;
  float s, t;
  uint32_t* row;
};
bool RowSpanOf(const Band& band, const QuadFrame& f, int y, RowSpan& span) {
  if (band.Hides(y)) return false;
  const float py = static_cast<float>(y) + 0.5f - f.originY;
  const float sRow = py * f.sdy + (0.5f - f.originX) * f.sdx;
  const float tRow = py * f.tdy + (0.5f - f.originX) * f.tdx;
  float from = static_cast<float>(f.x0), to = static_cast<float>(f.x1);
  Span(sRow, f.sdx, from, to);
  Span(tRow, f.tdx, from, to);
  if (!(from < to)) return false;
  span.first = std::max(f.x0, static_cast<int>(std::floor(from)) - 1);
  span.last = std::min(f.x1, static_cast<int>(std::ceil(to)) + 1);
  if (!band.Narrow(y, span.first, span.last)) return false;
  span.row = band.Row(y);
  span.s = sRow + static_cast<float>(span.first) * f.sdx;
  span.t = tRow + static_cast<float>(span.first) * f.tdx;
  return true;
}

// The quad's rows within the band.
inline int FirstRow(const QuadFrame& f, const Band& band) { return std::max(f.y0, band.top); }
inline int EndRow(const QuadFrame& f, const Band& band) { return std::min(f.y1, band.bottom); }

// Visits every pixel of the band whose centre lies in the quad: visit(row pixel, s, t).
template <typename Visit>
void ForEachPixel(const Band& band, const QuadFrame& f, Visit&& visit) {
  for (int y = FirstRow(f, band); y < EndRow(f, band); ++y) {
    RowSpan span;
    if (!RowSpanOf(band, f, y, span)) continue;
    uint32_t* row = span.row;
    float s = span.s, t = span.t;
    for (int x = span.first; x < span.last; ++x, s += f.sdx, t += f.tdx) {
      if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
      visit(row[x], s, t);
    }
  }
}

uint32_t SampleLinear(const uint32_t* pixels, int width, int height, float x, float y) {
  const float fx = std::clamp(x, 0.0f, static_cast<float>(width)) - 0.5f;
  const float fy = std::clamp(y, 0.0f, static_cast<float>(height)) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const int wx = static_cast<int>((fx - static_cast<float>(x0)) * 256.0f);
  const int wy = static_cast<int>((fy - static_cast<float>(y0)) * 256.0f);
  auto at = [&](int tx, int ty) {
    tx = std::clamp(tx, 0, width - 1);
    ty = std::clamp(ty, 0, height - 1);
    return pixels[static_cast<size_t>(ty) * width + tx];
  };
  const uint32_t p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1),
                 p11 = at(x0 + 1, y0 + 1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c00 = (p00 >> shift) & 0xFF, c10 = (p10 >> shift) & 0xFF;
    const int c01 = (p01 >> shift) & 0xFF, c11 = (p11 >> shift) & 0xFF;
    const int top = c00 * (256 - wx) + c10 * wx;
    const int bottom = c01 * (256 - wx) + c11 * wx;
    out |= static_cast<uint32_t>((top * (256 - wy) + bottom * wy) >> 16) << shift;
  }
  return out;
}

template <SDL_BlendMode Mode, typename Source>
void Raster(const Band& band, const QuadFrame& frame, Source&& source) {
  ForEachPixel(band, frame, [&](uint32_t& pixel, float s, float t) { Put<Mode>(pixel, source(s, t)); });
}

template <typename Source>
void RasterIn(SDL_BlendMode mode, const Band& band, const QuadFrame& frame, Source&& source) {
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      Raster<SDL_BLENDMODE_NONE>(band, frame, source);
      break;
    case SDL_BLENDMODE_ADD:
      Raster<SDL_BLENDMODE_ADD>(band, frame, source);
      break;
    default:
      Raster<SDL_BLENDMODE_BLEND>(band, frame, source);
      break;
  }
}

// Point sampling from a prepared texel block, in fixed point: (s, t) in 8.24, texel
// positions in 16.16, stepped pixel by pixel.
template <SDL_BlendMode Mode>
void RasterPoint(const Band& band, const QuadFrame& f, const TexelMap& m, std::vector<uint32_t>& row) {
  constexpr float kOne = 16777216.0f;  // 1 << 24
  const int32_t dsi = static_cast<int32_t>(f.sdx * kOne), dti = static_cast<int32_t>(f.tdx * kOne);
  const float dx = f.sdx * m.xs + f.tdx * m.xt, dy = f.sdx * m.ys + f.tdx * m.yt;
  const int32_t dxi = static_cast<int32_t>(dx * 65536.0f), dyi = static_cast<int32_t>(dy * 65536.0f);
  const int32_t lastX = m.width - 1, lastY = m.height - 1;
  row.resize(static_cast<size_t>(band.width));
  auto inside = [](int32_t si, int32_t ti) {
    return static_cast<uint32_t>(si) < (1u << 24) && static_cast<uint32_t>(ti) < (1u << 24);
  };
  for (int y = FirstRow(f, band); y < EndRow(f, band); ++y) {
    RowSpan span;
    if (!RowSpanOf(band, f, y, span)) continue;
    const float s = span.s, t = span.t;
    int32_t si = static_cast<int32_t>(s * kOne), ti = static_cast<int32_t>(t * kOne);
    int32_t xi = static_cast<int32_t>((m.x0 + s * m.xs + t * m.xt) * 65536.0f);
    int32_t yi = static_cast<int32_t>((m.y0 + s * m.ys + t * m.yt) * 65536.0f);
    // (s, t) move in a straight line along the row: the pixels inside the quad are one run.
    int first = span.first;
    for (; first < span.last && !inside(si, ti); ++first) {
      si += dsi;
      ti += dti;
      xi += dxi;
      yi += dyi;
    }
    // The span has a pixel of slack at its end: look back from there for the run's end.
    // (Stepping wraps as the steps from the first pixel would.)
    auto stepped = [first](int32_t value, int32_t step, int x) {
      return static_cast<int32_t>(static_cast<uint32_t>(value) +
                                  static_cast<uint32_t>(x - first) * static_cast<uint32_t>(step));
    };
    int last = span.last;
    while (last > first && !inside(stepped(si, dsi, last - 1), stepped(ti, dti, last - 1))) --last;
    const int n = last - first;
    if (n <= 0) continue;
    uint32_t* texels = row.data();
    const TexelSteps16 steps{m.texels, m.width, lastX, lastY, xi, yi, dxi, dyi};
    StepTexels(steps, n, texels);
    PutRow<Mode>(span.row + first, texels, n);
  }
}

}  // namespace

bool IsParallelogram(const TransformedVertex* q) {
  const TransformedVertex& tl = q[0];
  const TransformedVertex& tr = q[1];
  const TransformedVertex& br = q[2];
  const TransformedVertex& bl = q[5];
  auto same = [](const TransformedVertex& a, const TransformedVertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.diffuse == b.diffuse;
  };
  if (!same(q[3], tl) || !same(q[4], br) || tr.diffuse != tl.diffuse ||
      br.diffuse != tl.diffuse || bl.diffuse != tl.diffuse) {
    return false;
  }
  const float ex = tr.x - tl.x, ey = tr.y - tl.y;  // along the top edge
  const float fx = bl.x - tl.x, fy = bl.y - tl.y;  // down the left edge
  const float tolerance = 1e-3f * (1.0f + std::fabs(ex) + std::fabs(ey) + std::fabs(fx) + std::fabs(fy));
  return !(std::fabs(tl.x + br.x - tr.x - bl.x) > tolerance) &&
         !(std::fabs(tl.y + br.y - tr.y - bl.y) > tolerance);
}

namespace {

// The frame of a parallelogram on a surface of width x height pixels; false when there is
// nothing to draw (no area, or nothing of it on the surface).
bool FrameOf(const TransformedVertex* q, int width, int height, QuadFrame& frame) {
  const TransformedVertex& tl = q[0];
  const TransformedVertex& tr = q[1];
  const TransformedVertex& br = q[2];
  const TransformedVertex& bl = q[5];
  const float ex = tr.x - tl.x, ey = tr.y - tl.y;  // along the top edge
  const float fx = bl.x - tl.x, fy = bl.y - tl.y;  // down the left edge
  const float det = ex * fy - ey * fx;
  if (std::fabs(det) < 1e-6f) return false;
  frame.originX = tl.x;
  frame.originY = tl.y;
  frame.sdx = fy / det;
  frame.sdy = -fx / det;
  frame.tdx = -ey / det;
  frame.tdy = ex / det;
  const float minX = std::min({tl.x, tr.x, br.x, bl.x}), maxX = std::max({tl.x, tr.x, br.x, bl.x});
  const float minY = std::min({tl.y, tr.y, br.y, bl.y}), maxY = std::max({tl.y, tr.y, br.y, bl.y});
  frame.x0 = std::max(0, static_cast<int>(std::floor(minX)));
  frame.y0 = std::max(0, static_cast<int>(std::floor(minY)));
  frame.x1 = std::min(width, static_cast<int>(std::ceil(maxX)) + 1);
  frame.y1 = std::min(height, static_cast<int>(std::ceil(maxY)) + 1);
  return frame.x0 < frame.x1 && frame.y0 < frame.y1;
}

// Texel positions across (s) and down (t) the quad: (u0 + s us + t ut, v0 + s vs + t vt).
struct TexelSteps {
  float u0, v0, us, ut, vs, vt;
};
TexelSteps StepsOf(const TransformedVertex* q, int width, int height) {
  const TransformedVertex& tl = q[0];
  const TransformedVertex& tr = q[1];
  const TransformedVertex& bl = q[5];
  TexelSteps steps;
  steps.u0 = tl.u * static_cast<float>(width);
  steps.v0 = tl.v * static_cast<float>(height);
  steps.us = (tr.u - tl.u) * static_cast<float>(width);
  steps.ut = (bl.u - tl.u) * static_cast<float>(width);
  steps.vs = (tr.v - tl.v) * static_cast<float>(height);
  steps.vt = (bl.v - tl.v) * static_cast<float>(height);
  return steps;
}

// Linear sampling of the texture, each pixel's texel times the colour.
void RasterLinear(const TurnedDraw& d, const Band& band) {
  const uint32_t color = d.color, r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF,
                 b = color & 0xFF, a = color >> 24;
  const TexelMap& m = d.map;
  RasterIn(d.mode, band, d.frame, [&](float s, float t) {
    const float u = m.x0 + s * m.xs + t * m.xt, v = m.y0 + s * m.ys + t * m.yt;
    return Prepare(SampleLinear(m.texels, m.width, m.height, u, v), r, g, b, a, d.mode);
  });
}

// Point sampling in floats: clamped addressing, the edge texels continue beyond the block.
void RasterPointFloat(const TurnedDraw& d, const Band& band) {
  const TexelMap& m = d.map;
  const float lastX = static_cast<float>(m.width - 1), lastY = static_cast<float>(m.height - 1);
  RasterIn(d.mode, band, d.frame, [&](float s, float t) {
    const int tx = static_cast<int>(std::clamp(m.x0 + s * m.xs + t * m.xt, 0.0f, lastX));
    const int ty = static_cast<int>(std::clamp(m.y0 + s * m.ys + t * m.yt, 0.0f, lastY));
    return m.texels[ty * m.width + tx];
  });
}

// Point sampling: the texel rectangle the quad shows (clamped to the texture) prepared once,
// to be stepped through in fixed point, or in floats where fixed point cannot hold the quad.
void PlanNearest(const SdlTexture& texture, const TexelSteps& m, TexelArena& arena,
                 TurnedDraw& draw) {
  const float uMin = std::min({m.u0, m.u0 + m.us, m.u0 + m.ut, m.u0 + m.us + m.ut});
  const float uMax = std::max({m.u0, m.u0 + m.us, m.u0 + m.ut, m.u0 + m.us + m.ut});
  const float vMin = std::min({m.v0, m.v0 + m.vs, m.v0 + m.vt, m.v0 + m.vs + m.vt});
  const float vMax = std::max({m.v0, m.v0 + m.vs, m.v0 + m.vt, m.v0 + m.vs + m.vt});
  const float fw = static_cast<float>(texture.width()), fh = static_cast<float>(texture.height());
  const int left = static_cast<int>(std::floor(std::clamp(uMin, 0.0f, fw - 1.0f)));
  const int top = static_cast<int>(std::floor(std::clamp(vMin, 0.0f, fh - 1.0f)));
  const int right = std::max(left + 1, static_cast<int>(std::ceil(std::clamp(uMax, 1.0f, fw))));
  const int bottom = std::max(top + 1, static_cast<int>(std::ceil(std::clamp(vMax, 1.0f, fh))));
  const int w = right - left, h = bottom - top;
  uint32_t* texels = arena.Allocate(static_cast<size_t>(w) * h);
  PrepareBlock(texture, SDL_Rect{left, top, w, h}, draw.color, draw.mode, texels);
  draw.map = TexelMap{texels, w, h, m.u0 - static_cast<float>(left), m.us, m.ut,
                      m.v0 - static_cast<float>(top), m.vs, m.vt};
  // Fixed point holds quads at least a sixteenth of a pixel across, over at most 32768
  // texels; anything stranger takes the float path.
  const QuadFrame& frame = draw.frame;
  const bool fits = std::fabs(frame.sdx) < 16.0f && std::fabs(frame.tdx) < 16.0f &&
                    std::fabs(m.us) + std::fabs(m.ut) + std::fabs(draw.map.x0) < 16384.0f &&
                    std::fabs(m.vs) + std::fabs(m.vt) + std::fabs(draw.map.y0) < 16384.0f;
  draw.source = fits ? TurnedDraw::Source::Point : TurnedDraw::Source::PointFloat;
}

}  // namespace

bool PlanTurnedQuad(const TransformedVertex* q, const SdlTexture* texture, SDL_BlendMode mode,
                    uint32_t color, bool linear, int width, int height, TexelArena& arena,
                    TurnedDraw& draw) {
  if (!FrameOf(q, width, height, draw.frame)) return false;
  draw.mode = mode;
  draw.color = color;
  if (texture == nullptr) {
    draw.source = TurnedDraw::Source::Colour;
    draw.color = Prepare(0xFFFFFFFFu, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF,
                         color >> 24, mode);
    return true;
  }
  const TexelSteps steps = StepsOf(q, texture->width(), texture->height());
  if (linear) {
    draw.source = TurnedDraw::Source::Linear;
    draw.map = TexelMap{texture->pixels().data(), texture->width(), texture->height(), steps.u0,
                        steps.us, steps.ut, steps.v0, steps.vs, steps.vt};
    return true;
  }
  PlanNearest(*texture, steps, arena, draw);
  return true;
}

bool TurnedRowReach(const TurnedDraw& draw, int y, int& x0, int& x1) {
  if (y < draw.frame.y0 || y >= draw.frame.y1) return false;
  const Band any{nullptr, 0, 0, y, y + 1};
  RowSpan span;
  if (!RowSpanOf(any, draw.frame, y, span)) return false;
  x0 = span.first;
  x1 = span.last;
  return x0 < x1;
}

void DrawTurned(const TurnedDraw& draw, const Band& band, std::vector<uint32_t>& row) {
  if (draw.frame.y1 <= band.top || draw.frame.y0 >= band.bottom) return;
  switch (draw.source) {
    case TurnedDraw::Source::Colour: {
      const uint32_t source = draw.color;
      RasterIn(draw.mode, band, draw.frame, [source](float, float) { return source; });
      break;
    }
    case TurnedDraw::Source::Point:
      switch (draw.mode) {
        case SDL_BLENDMODE_NONE:
          RasterPoint<SDL_BLENDMODE_NONE>(band, draw.frame, draw.map, row);
          break;
        case SDL_BLENDMODE_ADD:
          RasterPoint<SDL_BLENDMODE_ADD>(band, draw.frame, draw.map, row);
          break;
        default:
          RasterPoint<SDL_BLENDMODE_BLEND>(band, draw.frame, draw.map, row);
          break;
      }
      break;
    case TurnedDraw::Source::PointFloat:
      RasterPointFloat(draw, band);
      break;
    case TurnedDraw::Source::Linear:
      RasterLinear(draw, band);
      break;
  }
}

}  // namespace platform::sdl
