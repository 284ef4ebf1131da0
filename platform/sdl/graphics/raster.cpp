// Turned quads for the software devices, drawn straight into the back-buffer surface.
//
// SDL's software renderer draws triangles through a generic per-pixel blitter that divides
// twice per pixel and scans each triangle's whole bounding box: a turned 60 x 60 burst costs
// about a millisecond. Here a quad is a parallelogram: each row's span is worked out, each
// pixel takes the texel under its centre, and colour and blending use the same arithmetic as
// SDL's blitters (so a turned quad looks like its unturned copy). The texels the quad shows
// are multiplied by its colour once per quad, not once per pixel.
#include <algorithm>
#include <cmath>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/pixel_rows.h"
#include "platform/sdl/graphics/texel_blocks.h"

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

// The parallelogram's geometry: screen to (s, t), 0..1 across and down the quad.
struct Frame {
  float originX, originY;  // the top-left corner
  float sdx, sdy, tdx, tdy;
  int x0, y0, x1, y1;      // pixels to look at, clipped to the surface
};

// The pixels of row y that may have their centre in the quad (a pixel of slack each side;
// the caller tests s and t), with (s, t) at the first of them. False when there are none.
struct RowSpan {
  int first, last;
  float s, t;
  uint32_t* row;
};
bool RowSpanOf(SDL_Surface* surface, const Frame& f, int y, RowSpan& span) {
  const float py = static_cast<float>(y) + 0.5f - f.originY;
  const float sRow = py * f.sdy + (0.5f - f.originX) * f.sdx;
  const float tRow = py * f.tdy + (0.5f - f.originX) * f.tdx;
  float from = static_cast<float>(f.x0), to = static_cast<float>(f.x1);
  Span(sRow, f.sdx, from, to);
  Span(tRow, f.tdx, from, to);
  if (!(from < to)) return false;
  span.first = std::max(f.x0, static_cast<int>(std::floor(from)) - 1);
  span.last = std::min(f.x1, static_cast<int>(std::ceil(to)) + 1);
  span.row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                         static_cast<size_t>(y) * surface->pitch);
  span.s = sRow + static_cast<float>(span.first) * f.sdx;
  span.t = tRow + static_cast<float>(span.first) * f.tdx;
  return true;
}

// Visits every pixel whose centre lies in the quad: visit(row pixel, s, t).
template <typename Visit>
void ForEachPixel(SDL_Surface* surface, const Frame& f, Visit&& visit) {
  for (int y = f.y0; y < f.y1; ++y) {
    RowSpan span;
    if (!RowSpanOf(surface, f, y, span)) continue;
    uint32_t* row = span.row;
    float s = span.s, t = span.t;
    for (int x = span.first; x < span.last; ++x, s += f.sdx, t += f.tdx) {
      if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
      visit(row[x], s, t);
    }
  }
}

uint32_t SampleLinear(const std::vector<uint32_t>& pixels, int width, int height, float x, float y) {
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
void Raster(SDL_Surface* surface, const Frame& frame, Source&& source) {
  ForEachPixel(surface, frame, [&](uint32_t& pixel, float s, float t) { Put<Mode>(pixel, source(s, t)); });
}

template <typename Source>
void RasterIn(SDL_BlendMode mode, SDL_Surface* surface, const Frame& frame, Source&& source) {
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      Raster<SDL_BLENDMODE_NONE>(surface, frame, source);
      break;
    case SDL_BLENDMODE_ADD:
      Raster<SDL_BLENDMODE_ADD>(surface, frame, source);
      break;
    default:
      Raster<SDL_BLENDMODE_BLEND>(surface, frame, source);
      break;
  }
}

// Point sampling from a prepared texel block, in fixed point: (s, t) in 8.24, texel
// positions in 16.16, stepped pixel by pixel.
struct TexelMap {
  const uint32_t* texels;
  int width, height;            // of the block
  float x0, xs, xt, y0, ys, yt;  // texel position = (x0 + s xs + t xt, y0 + s ys + t yt)
};

template <SDL_BlendMode Mode>
void RasterPoint(SDL_Surface* surface, const Frame& f, const TexelMap& m, std::vector<uint32_t>& row) {
  constexpr float kOne = 16777216.0f;  // 1 << 24
  const int32_t dsi = static_cast<int32_t>(f.sdx * kOne), dti = static_cast<int32_t>(f.tdx * kOne);
  const float dx = f.sdx * m.xs + f.tdx * m.xt, dy = f.sdx * m.ys + f.tdx * m.yt;
  const int32_t dxi = static_cast<int32_t>(dx * 65536.0f), dyi = static_cast<int32_t>(dy * 65536.0f);
  const int32_t lastX = m.width - 1, lastY = m.height - 1;
  row.resize(static_cast<size_t>(surface->w));
  auto inside = [](int32_t si, int32_t ti) {
    return static_cast<uint32_t>(si) < (1u << 24) && static_cast<uint32_t>(ti) < (1u << 24);
  };
  for (int y = f.y0; y < f.y1; ++y) {
    RowSpan span;
    if (!RowSpanOf(surface, f, y, span)) continue;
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
    for (int i = 0; i < n; ++i, xi += dxi, yi += dyi) {
      const int32_t tx = std::clamp(xi >> 16, 0, lastX), ty = std::clamp(yi >> 16, 0, lastY);
      texels[i] = m.texels[ty * m.width + tx];
    }
    PutRow<Mode>(span.row + first, texels, n);
  }
}

// The quad renderer's layout: (tl, tr, br), (tl, br, bl), one colour, a parallelogram.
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

// The frame of a parallelogram on a surface of width x height pixels; false when there is
// nothing to draw (no area, or nothing of it on the surface).
bool FrameOf(const TransformedVertex* q, int width, int height, Frame& frame) {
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
void RasterLinear(SDL_BlendMode mode, SDL_Surface* surface, const Frame& frame,
                  const SdlTexture& texture, const TexelSteps& m, uint32_t color) {
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  const uint32_t a = color >> 24;
  const int width = texture.width(), height = texture.height();
  const std::vector<uint32_t>& pixels = texture.pixels();
  RasterIn(mode, surface, frame, [&](float s, float t) {
    const float u = m.u0 + s * m.us + t * m.ut, v = m.v0 + s * m.vs + t * m.vt;
    return Prepare(SampleLinear(pixels, width, height, u, v), r, g, b, a, mode);
  });
}

// Point sampling: the texel rectangle the quad shows (clamped to the texture) prepared once,
// then stepped through in fixed point, or in floats where fixed point cannot hold the quad.
void RasterNearest(SDL_BlendMode mode, SDL_Surface* surface, const Frame& frame,
                   const SdlTexture& texture, const TexelSteps& m, uint32_t color,
                   std::vector<uint32_t>& texels, std::vector<uint32_t>& row) {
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
  PrepareBlock(texture, SDL_Rect{left, top, w, h}, color, mode, texels);
  const TexelMap map{texels.data(), w, h, m.u0 - static_cast<float>(left), m.us, m.ut,
                     m.v0 - static_cast<float>(top), m.vs, m.vt};
  // Fixed point holds quads at least a sixteenth of a pixel across, over at most 32768
  // texels; anything stranger takes the float path.
  const bool fits = std::fabs(frame.sdx) < 16.0f && std::fabs(frame.tdx) < 16.0f &&
                    std::fabs(m.us) + std::fabs(m.ut) + std::fabs(map.x0) < 16384.0f &&
                    std::fabs(m.vs) + std::fabs(m.vt) + std::fabs(map.y0) < 16384.0f;
  if (fits) {
    switch (mode) {
      case SDL_BLENDMODE_NONE:
        RasterPoint<SDL_BLENDMODE_NONE>(surface, frame, map, row);
        break;
      case SDL_BLENDMODE_ADD:
        RasterPoint<SDL_BLENDMODE_ADD>(surface, frame, map, row);
        break;
      default:
        RasterPoint<SDL_BLENDMODE_BLEND>(surface, frame, map, row);
        break;
    }
    return;
  }
  const float lastX = static_cast<float>(w - 1), lastY = static_cast<float>(h - 1);
  RasterIn(mode, surface, frame, [&](float s, float t) {
    // Clamped addressing: the edge texels continue beyond the texture.
    const int tx = static_cast<int>(std::clamp(map.x0 + s * m.us + t * m.ut, 0.0f, lastX));
    const int ty = static_cast<int>(std::clamp(map.y0 + s * m.vs + t * m.vt, 0.0f, lastY));
    return map.texels[ty * w + tx];
  });
}

}  // namespace

bool SdlDevice::RasteriseQuad(const TransformedVertex* q) {
  if (surface_ == nullptr || !IsParallelogram(q)) return false;
  if (texture_ != nullptr && texture_->single() == nullptr) return true;  // not uploaded
  Frame frame;
  if (!FrameOf(q, surface_->w, surface_->h, frame)) return true;  // nothing to draw

  const SDL_BlendMode mode = CurrentBlendMode();
  const uint32_t color = BlendingColor(q[0].diffuse, mode);
  SDL_RenderFlush(renderer_);  // what SDL has queued lies underneath
  if (texture_ == nullptr) {
    const uint32_t source = Prepare(0xFFFFFFFFu, (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                                    color & 0xFF, color >> 24, mode);
    RasterIn(mode, surface_, frame, [source](float, float) { return source; });
  } else {
    const TexelSteps steps = StepsOf(q, texture_->width(), texture_->height());
    if (CurrentScaleMode() == SDL_ScaleModeLinear) {
      RasterLinear(mode, surface_, frame, *texture_, steps, color);
    } else {
      RasterNearest(mode, surface_, frame, *texture_, steps, color, preparedTexels_, rowTexels_);
    }
  }
  return true;
}

}  // namespace platform::sdl
