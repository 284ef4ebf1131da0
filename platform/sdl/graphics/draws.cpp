// Drawing the software devices' draw records into a band of the picture's rows, with the
// pixels of SDL's own fills, copies and scaled copies (pixel_rows.h, texel_blocks.h).
#include "platform/sdl/graphics/draws.h"

#include <algorithm>

#include "platform/sdl/graphics/pixel_rows.h"

namespace platform::sdl {

namespace {

// Clips the rows [y, y + h) and the columns [x, x + w) to the picture; false when nothing is left.
bool Clip(int x, int y, int w, int h, int width, int height, int& top, int& bottom) {
  top = std::max(y, 0);
  bottom = std::min(y + h, height);
  return std::max(x, 0) < std::min(x + w, width) && top < bottom;
}

void Run(const FillDraw& d, const DrawTarget& target) {
  const Band& band = target.band;
  const int top = std::max(d.y, band.top), bottom = std::min(d.y + d.h, band.bottom);
  for (int row = top; row < bottom; ++row) {
    uint32_t* to = band.Row(row) + d.x;
    if (d.mode == SDL_BLENDMODE_NONE) {
      FillRow(to, d.w, d.source);
    } else if (d.mode == SDL_BLENDMODE_ADD) {
      AddFillRow(to, d.w, d.source);
    } else {
      BlendFillRow(to, d.w, d.source);
    }
  }
}

void Run(const BlitDraw& d, const DrawTarget& target) {
  const Band& band = target.band;
  const int firstX = std::max(d.x, 0), lastX = std::min(d.x + d.w, band.width);
  const int firstY = std::max(d.y, band.top), lastY = std::min(d.y + d.h, band.bottom);
  if (firstX >= lastX) return;
  const int n = lastX - firstX;
  for (int row = firstY; row < lastY; ++row) {
    const uint32_t* from = d.pixels + static_cast<size_t>(row - d.y) * d.pitch + (firstX - d.x);
    uint32_t* to = band.Row(row) + firstX;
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
  SDL_SetSurfaceAlphaMod(d.image, d.alpha);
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
    top = turned->frame.y0;
    bottom = turned->frame.y1;
  } else if (const auto* image = std::get_if<ImageDraw>(&draw)) {
    if (!Clip(image->x, image->y, image->image->w, image->image->h, width, height, top, bottom))
      top = bottom = 0;
  }
}

void RowsReplaced(const Draw& draw, int width, int height, int& top, int& bottom) {
  top = bottom = 0;
  // Replacing pixels (no blending) across the whole width; blended draws depend on what is
  // beneath them, even where their alpha is 255 only some of them might.
  auto across = [&](int x, int y, int w, int h, SDL_BlendMode mode) {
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
