#include "platform/sdl/graphics/banded_frame.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

BandedFrame::~BandedFrame() {
  if (bandSurface_ != nullptr) SDL_FreeSurface(bandSurface_);
}

bool BandedFrame::Resize(int width, int height, uint32_t format) {
  Discard();
  if (bandSurface_ != nullptr) SDL_FreeSurface(bandSurface_);
  bandSurface_ = nullptr;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bands_.assign(static_cast<size_t>((height_ + BandRows - 1) / BandRows), BandDraws{});
  buffer_.assign(static_cast<size_t>(width_) * BandRows, 0);
  if (width_ == 0 || height_ == 0) return true;
  bandSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(buffer_.data(), width_, BandRows, 32,
                                                    width_ * 4, format);
  return bandSurface_ != nullptr;
}

void BandedFrame::Add(const Draw& draw) {
  int top = 0, bottom = 0;
  RowsOf(draw, width_, height_, top, bottom);
  if (top >= bottom) return;
  int replacedTop = 0, replacedBottom = 0;
  RowsReplaced(draw, width_, height_, replacedTop, replacedBottom);
  const uint32_t index = static_cast<uint32_t>(draws_.size());
  draws_.push_back(draw);
  for (int band = top / BandRows; band * BandRows < bottom; ++band) {
    BandDraws& list = bands_[static_cast<size_t>(band)];
    const int bandTop = band * BandRows, bandBottom = std::min(bandTop + BandRows, height_);
    if (replacedTop <= bandTop && replacedBottom >= bandBottom) {
      list.draws.clear();  // nothing drawn there before can be seen
      list.replaced = true;
    }
    list.draws.push_back(index);
  }
}

void BandedFrame::Rasterise(uint32_t* pixels, int pitch, ChangedRows& changed) {
  if (changed.rows() != height_) changed.Reset(height_);
  for (int band = 0; band < static_cast<int>(bands_.size()); ++band) {
    if (!bands_[static_cast<size_t>(band)].draws.empty()) DrawBand(band, pixels, pitch, changed);
  }
  Discard();
}

void BandedFrame::DrawBand(int band, uint32_t* pixels, int pitch, ChangedRows& changed) {
  BandDraws& list = bands_[static_cast<size_t>(band)];
  const int top = band * BandRows, bottom = std::min(top + BandRows, height_);
  const size_t rowBytes = static_cast<size_t>(width_) * sizeof(uint32_t);
  auto pictureRow = [&](int y) { return pixels + static_cast<ptrdiff_t>(y) * pitch; };
  const DrawTarget target{Band{buffer_.data(), width_, width_, top, bottom}, bandSurface_};
  // Without a draw that replaces the band, the draws go over what the back buffer holds.
  if (!list.replaced) {
    for (int y = top; y < bottom; ++y) std::memcpy(target.band.Row(y), pictureRow(y), rowBytes);
  }
  const SDL_Rect rows{0, 0, width_, bottom - top};
  SDL_SetClipRect(bandSurface_, &rows);
  for (const uint32_t index : list.draws) RunDraw(draws_[index], target, scratch_);
  for (int y = top; y < bottom; ++y) {
    const uint32_t* drawn = target.band.Row(y);
    if (std::memcmp(drawn, pictureRow(y), rowBytes) == 0) continue;
    std::memcpy(pictureRow(y), drawn, rowBytes);
    changed.Mark(y);
  }
}

void BandedFrame::Discard() {
  draws_.clear();
  for (BandDraws& list : bands_) {
    list.draws.clear();
    list.replaced = false;
  }
  arena_.Reset();
}

}  // namespace platform::sdl
