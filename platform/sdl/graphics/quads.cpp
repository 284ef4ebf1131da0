// SPDX-License-Identifier: MIT
// Drawing the game's triangle lists. On the accelerated device, quads that are unturned
// rectangles are SDL copies and fills, anything else SDL_RenderGeometry.
//
// The software devices draw into a surface of their own. SDL's software renderer would turn
// a rectangle of geometry into a scaled copy itself, with the same pixels as SDL_RenderCopy,
// but its scaled, colour-multiplied copies and its triangles run through generic per-pixel
// blitters many times slower than a plain copy. So there a rectangle is drawn, with exactly
// the pixels of SDL's copy, as
//  - our own fill, when it shows one texel (or no texture): the texel times the colour;
//  - rows of the texture or its doubled copy, when it is opaque white at scale 0.5 or 1;
//  - rows of a prepared look (scaled and coloured once), when it is drawn the same way
//    again and again;
//  - our own stepping through the texels as SDL's scaler steps, otherwise;
// and a turned quad by our own rasteriser (raster.cpp).
#include <algorithm>
#include <cmath>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/raster.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

QuadPath quadPath = QuadPath::Automatic;

// Coordinates beyond this are not drawn: SDL converts them to int.
constexpr float kMaxCoordinate = 1.0e6f;

bool SameVertex(const TransformedVertex& a, const TransformedVertex& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.diffuse == b.diffuse;
}

bool Finite(const TransformedVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
         std::fabs(v.x) < kMaxCoordinate && std::fabs(v.y) < kMaxCoordinate &&
         std::fabs(v.u) < kMaxCoordinate && std::fabs(v.v) < kMaxCoordinate;
}

// Six vertices as the quad renderer writes them: (tl, tr, br), (tl, br, bl), with one
// colour, edges along the axes and texture coordinates growing right and down.
bool IsAxisAlignedQuad(const TransformedVertex* q, bool textured) {
  const TransformedVertex& tl = q[0];
  const TransformedVertex& tr = q[1];
  const TransformedVertex& br = q[2];
  const TransformedVertex& bl = q[5];
  if (!SameVertex(q[3], tl) || !SameVertex(q[4], br)) return false;
  if (tr.diffuse != tl.diffuse || br.diffuse != tl.diffuse || bl.diffuse != tl.diffuse) {
    return false;
  }
  if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x) return false;
  if (!(tl.x <= tr.x && tl.y <= bl.y)) return false;
  if (!textured) return true;
  if (tl.v != tr.v || bl.v != br.v || tl.u != bl.u || tr.u != br.u) return false;
  return tl.u < tr.u && tl.v < bl.v;
}

// A texture coordinate that names a texel edge exactly, as a texel index.
bool TexelEdge(float coordinate, int size, int& texel) {
  const float position = coordinate * static_cast<float>(size);
  const float rounded = std::round(position);
  if (std::fabs(position - rounded) > 1.0e-3f || rounded < 0.0f ||
      rounded > static_cast<float>(size)) {
    return false;
  }
  texel = static_cast<int>(rounded);
  return true;
}

// The texel rectangle an axis-aligned quad shows, when its corners name texel edges exactly.
bool TexelRect(const TransformedVertex* q, const SdlTexture& texture, SDL_Rect& source) {
  int left, top, right, bottom;
  if (!TexelEdge(q[0].u, texture.width(), left) || !TexelEdge(q[2].u, texture.width(), right) ||
      !TexelEdge(q[0].v, texture.height(), top) || !TexelEdge(q[2].v, texture.height(), bottom)) {
    return false;
  }
  source = SDL_Rect{left, top, right - left, bottom - top};
  return true;
}

uint8_t Channel(uint32_t color, int shift) { return static_cast<uint8_t>((color >> shift) & 0xFF); }

}  // namespace

void SetQuadPathForTesting(QuadPath path) { quadPath = path; }
QuadPath CurrentQuadPath() { return quadPath; }

void SdlDevice::UseScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == mode) return;
  // The renderers read a texture's scale mode when the queued draws run, not when they are
  // queued: draw what is queued first.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, mode);
}

void SdlDevice::DrawTriangles(const TransformedVertex* vertices, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!Finite(vertices[i])) return;
  }
  ++drawCounter_;
  uint32_t i = 0;
  if (quadPath != QuadPath::Geometry) {
    for (; i + 6 <= count; i += 6) {
      if (DrawAxisAlignedQuad(vertices + i)) continue;
      if (software_ && RasteriseQuad(vertices + i)) continue;
      DrawGeometry(vertices + i, 6);
    }
  }
  if (i < count) DrawGeometry(vertices + i, count - i);
}

bool SdlDevice::DrawAxisAlignedQuad(const TransformedVertex* q) {
  const bool textured = texture_ != nullptr;
  if (!IsAxisAlignedQuad(q, textured)) return false;
  SDL_Texture* single = textured ? texture_->single() : nullptr;
  if (textured && single == nullptr) return true;  // a texture that could not be uploaded

  const SDL_BlendMode mode = CurrentBlendMode();
  const uint32_t quadColor = BlendingColor(q[0].diffuse, mode);
  SDL_Rect source{0, 0, 0, 0};
  if (textured && !TexelRect(q, *texture_, source)) return false;
  const float width = q[1].x - q[0].x;
  const float height = q[5].y - q[0].y;

  if (!software_) {
    const SDL_FRect area{q[0].x, q[0].y, width, height};
    if (!textured) {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      SDL_SetRenderDrawColor(renderer_, Channel(quadColor, 16), Channel(quadColor, 8),
                             Channel(quadColor, 0), Channel(quadColor, 24));
      SDL_RenderFillRectF(renderer_, &area);
      return true;
    }
    CopyTexels(single, source, area, mode, quadColor);
    return true;
  }

  // The software renderer places a rectangle at its truncated position and size.
  const int x = static_cast<int>(q[0].x);
  const int y = static_cast<int>(q[0].y);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (w <= 0 || h <= 0) return true;
  if (!textured) {
    FillQuad(x, y, w, h, quadColor, mode);
    return true;
  }
  DrawSoftwareRect(source, x, y, w, h, quadColor, mode);
  return true;
}

void SdlDevice::DrawSoftwareRect(const SDL_Rect& source, int x, int y, int w, int h,
                                 uint32_t quadColor, SDL_BlendMode mode) {
  if (quadPath == QuadPath::Automatic) {
    if (source.w == 1 && source.h == 1) {
      // One texel stretched: its colour times the quad's, the way SDL's blitter multiplies.
      const uint32_t texel =
          texture_->pixels()[static_cast<size_t>(source.y) * texture_->width() + source.x];
      const uint32_t tr = Channel(texel, 16) * Channel(quadColor, 16) / 255,
                     tg = Channel(texel, 8) * Channel(quadColor, 8) / 255,
                     tb = Channel(texel, 0) * Channel(quadColor, 0) / 255,
                     ta = Channel(texel, 24) * Channel(quadColor, 24) / 255;
      FillQuad(x, y, w, h, (ta << 24) | (tr << 16) | (tg << 8) | tb, mode);
      return;
    }
    if (CurrentScaleMode() == SDL_ScaleModeNearest) {
      // Opaque white shows the texels as they are: rows of the texture or its doubled copy.
      const bool plain = quadColor == 0xFFFFFFFFu && texture_->binaryAlpha() &&
                         (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE);
      if (plain && w == source.w && h == source.h) {
        const int pitch = texture_->width();
        BlitBlock(&texture_->pixels()[static_cast<size_t>(source.y) * pitch + source.x], pitch, w,
                  h, x, y, mode, true, texture_->opaque(source.x, source.y));
        return;
      }
      if (plain && w == 2 * source.w && h == 2 * source.h && !texture_->doubled().empty()) {
        const int pitch = texture_->width() * 2;
        BlitBlock(&texture_->doubled()[static_cast<size_t>(source.y) * 2 * pitch + source.x * 2],
                  pitch, w, h, x, y, mode, true,
                  texture_->doubledOpaque(source.x * 2, source.y * 2));
        return;
      }
      if (mode == SDL_BLENDMODE_BLEND) {
        // Looks the frame still has to draw from stay while it is recorded.
        const uint64_t pinned = CurrentFramePath() == FramePath::Banded ? frameStart_ : UINT64_MAX;
        if (const PreparedLooks::Look* look =
                looks_.Find(*texture_, source, w, h, quadColor, drawCounter_, pinned)) {
          BlitBlock(look->pixels.data(), w, w, h, x, y, mode, look->binaryAlpha,
                    OpaqueMap{look->opaque.empty() ? nullptr : look->opaque.data(),
                              look->opaqueWords, 0});
          return;
        }
      }
      // SDL's scaled copy, pixel for pixel, without its generic per-pixel blitter.
      if (StretchQuad(source, x, y, w, h, quadColor)) return;
    }
  }
  const SDL_FRect area{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h)};
  CopyTexels(texture_->single(), source, area, mode, quadColor);
}

void SdlDevice::CopyTexels(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& area,
                           SDL_BlendMode mode, uint32_t color) {
  BeforeSdlDraw();
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureColorMod(texture, Channel(color, 16), Channel(color, 8), Channel(color, 0));
  SDL_SetTextureAlphaMod(texture, Channel(color, 24));
  UseScaleMode(texture, CurrentScaleMode());
  SDL_RenderCopyF(renderer_, texture, &source, &area);
}

void SdlDevice::FillQuad(int x, int y, int w, int h, uint32_t color, SDL_BlendMode mode) {
  const uint8_t a = Channel(color, 24);
  if (mode == SDL_BLENDMODE_BLEND && a == 255) mode = SDL_BLENDMODE_NONE;  // same pixels, faster
  if (mode == SDL_BLENDMODE_BLEND && a == 0) return;
  if (mode == SDL_BLENDMODE_ADD && (a == 0 || (color & 0xFFFFFF) == 0)) return;
  // Keep the rectangle within reach of int arithmetic inside SDL.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + w, 4096));
  const int bottom = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y) + h, 4096));
  if (right <= left || bottom <= top) return;
  if (quadPath == QuadPath::Automatic) {
    // SDL's blended fills work pixel by pixel, ours four at a time, to the same pixels.
    FillBlock(left, top, right - left, bottom - top, color, mode);
    return;
  }
  BeforeSdlDraw();
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_SetRenderDrawColor(renderer_, Channel(color, 16), Channel(color, 8), Channel(color, 0), a);
  const SDL_FRect area{static_cast<float>(left), static_cast<float>(top),
                       static_cast<float>(right - left), static_cast<float>(bottom - top)};
  SDL_RenderFillRectF(renderer_, &area);
}

void SdlDevice::DrawGeometry(const TransformedVertex* vertices, uint32_t count) {
  const SDL_BlendMode mode = CurrentBlendMode();
  SDL_Texture* texture = texture_ != nullptr ? texture_->single() : nullptr;
  if (texture_ != nullptr && texture == nullptr) return;
  BeforeSdlDraw();
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    UseScaleMode(texture, CurrentScaleMode());
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  constexpr uint32_t kChunk = 96;  // whole triangles
  SDL_Vertex converted[kChunk];
  for (uint32_t start = 0; start + 3 <= count; start += kChunk) {
    const uint32_t n = std::min(kChunk, (count - start) / 3 * 3);
    for (uint32_t i = 0; i < n; ++i) {
      const TransformedVertex& v = vertices[start + i];
      const uint32_t color = BlendingColor(v.diffuse, mode);
      converted[i].position = SDL_FPoint{v.x, v.y};
      converted[i].color =
          SDL_Color{Channel(color, 16), Channel(color, 8), Channel(color, 0), Channel(color, 24)};
      converted[i].tex_coord = SDL_FPoint{v.u, v.v};
    }
    SDL_RenderGeometry(renderer_, texture, converted, static_cast<int>(n), nullptr, 0);
  }
}

bool SdlDevice::RasteriseQuad(const TransformedVertex* q) {
  if (surface_ == nullptr || !IsParallelogram(q)) return false;
  if (texture_ != nullptr && texture_->single() == nullptr) return true;  // not uploaded
  const SDL_BlendMode mode = CurrentBlendMode();
  TurnedDraw draw;
  if (PlanTurnedQuad(q, texture_, mode, BlendingColor(q[0].diffuse, mode),
                     CurrentScaleMode() == SDL_ScaleModeLinear, surface_->w, surface_->h,
                     frame_.arena(), draw)) {
    Submit(draw);
  }
  return true;
}

void SdlDevice::DrawImage(SDL_Texture* texture, SDL_Surface* image, int x, int y, uint8_t alpha) {
  if (software_ && image != nullptr && CurrentFramePath() == FramePath::Banded) {
    Submit(ImageDraw{image, x, y, alpha});
    return;
  }
  if (texture == nullptr) return;
  BeforeSdlDraw();
  SDL_SetTextureAlphaMod(texture, alpha);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  const SDL_Rect area{x, y, w, h};
  SDL_RenderCopy(renderer_, texture, nullptr, &area);
}

}  // namespace platform::sdl
