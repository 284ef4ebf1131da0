/*
 * Records a frame's draws as lists of indices per band, then turns them into pixels one band at a
 * time. Add sorts each draw into the bands it reaches and drops what it makes invisible; Rasterise
 * skips bands that cannot have changed and hands the others to DrawBand. Two records take turns
 * through current_: one is filled while the other keeps the last frame for comparison. Resize must
 * come first, since it makes the bands and the buffer.
 */
#include "platform/sdl/graphics/banded_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/graphics/pixel_rows.h"

namespace platform::sdl {

namespace {

// A fill over every pixel of the band: its colour over the band's one colour.
uint32_t FillOver(uint32_t color, const FillDraw& fill) {
  if (fill.mode == SDL_BLENDMODE_NONE) return fill.source;
  if (fill.mode == SDL_BLENDMODE_ADD) {
    Put<SDL_BLENDMODE_ADD>(color, fill.source);
  } else {
    Put<SDL_BLENDMODE_BLEND>(color, fill.source);
  }
  return color;
}

}  // namespace

BandedFrame::~BandedFrame() {
  if (bandSurface_ != nullptr) SDL_FreeSurface(bandSurface_);
}

bool BandedFrame::Resize(int width, int height, uint32_t format) {
  // The surface uses the memory of buffer_, so it goes before the buffer is reallocated.
  if (bandSurface_ != nullptr) SDL_FreeSurface(bandSurface_);
  bandSurface_ = nullptr;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  for (Recorded& frame : frames_) {
    Clear(frame);
    // Rounded up, so that a last, shorter band gets a list too: 490 rows make 31 bands, the last
    // of 10 rows.
    frame.bands.assign(static_cast<size_t>((height_ + BandRows - 1) / BandRows), BandDraws{});
  }
  lastFrameKnown_ = false;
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
  const FillDraw* fill = std::get_if<FillDraw>(&draw);
  Recorded& frame = frames_[current_];
  frame.touched = true;
  // The place the draw will have if some band keeps it. It is stored once, after the loop, and not
  // at all when every band took it in as a plain colour.
  const uint32_t index = static_cast<uint32_t>(frame.draws.size());
  bool recorded = false;
  for (int band = top / BandRows; band * BandRows < bottom; ++band) {
    BandDraws& list = frame.bands[static_cast<size_t>(band)];
    const int bandTop = band * BandRows, bandBottom = std::min(bandTop + BandRows, height_);
    // The whole band must be replaced. A fill without blending over rows 10 to 39 reaches bands 0,
    // 1 and 2, but only band 1 (rows 16 to 31) starts afresh; the other two just get its index.
    const bool replaces = replacedTop <= bandTop && replacedBottom >= bandBottom;
    if (replaces) {
      list.draws.clear();  // nothing drawn there before can be seen
      list.area = 0;
      list.replaced = true;
      list.uniform = fill != nullptr;
      if (list.uniform) {
        list.color = fill->source;
        continue;
      }
    } else if (fill != nullptr && list.uniform && list.draws.empty() && fill->x == 0 &&
               fill->w == width_ && fill->y <= bandTop && fill->y + fill->h >= bandBottom) {
      // Only while no draw lies on the colour: after one, the band no longer has a single colour
      // to blend with, and the fill has to be listed in its turn.
      list.color = FillOver(list.color, *fill);
      continue;
    }
    list.draws.push_back(index);
    list.area += static_cast<int64_t>(std::min(bottom, bandBottom) - std::max(top, bandTop)) *
                 ReachWidth(draw, width_);
    recorded = true;
  }
  if (recorded) frame.draws.push_back(draw);
}

bool BandedFrame::SameAsLastFrame(int band) const {
  if (!lastFrameKnown_) return false;
  const Recorded& now = frames_[current_];
  const Recorded& last = frames_[1 - current_];
  const BandDraws& a = now.bands[static_cast<size_t>(band)];
  const BandDraws& b = last.bands[static_cast<size_t>(band)];
  // A band not replaced in both frames also depends on what the back buffer held, so equal draws
  // would not prove equal pixels.
  if (!a.replaced || !b.replaced || a.uniform != b.uniform || a.draws.size() != b.draws.size() ||
      (a.uniform && a.color != b.color)) {
    return false;
  }
  for (size_t i = 0; i < a.draws.size(); ++i) {
    // The draws themselves are compared, not their indices, which shift when another part of the
    // frame has more or fewer draws.
    if (!SameDraw(now.draws[a.draws[i]], last.draws[b.draws[i]])) return false;
  }
  return true;
}

void BandedFrame::Rasterise(uint32_t* pixels, int pitch, ChangedRows& changed) {
  if (changed.rows() != height_) changed.Reset(height_);
  const Recorded& frame = frames_[current_];
  for (int band = 0; band < static_cast<int>(frame.bands.size()); ++band) {
    const BandDraws& list = frame.bands[static_cast<size_t>(band)];
    if (!list.replaced && list.draws.empty()) continue;  // untouched
    if (SameAsLastFrame(band)) continue;
    DrawBand(band, pixels, pitch, changed);
  }
  // This frame's draws are the last frame's now; the older ones go.
  current_ = 1 - current_;
  // After the swap this is the record from two frames ago. Only its arena is reset: the frame just
  // drawn keeps its texels, which the next comparison may read.
  Clear(frames_[current_]);
  lastFrameKnown_ = true;
}

void BandedFrame::DrawBand(int band, uint32_t* pixels, int pitch, ChangedRows& changed) {
  const BandDraws& list = frames_[current_].bands[static_cast<size_t>(band)];
  const int top = band * BandRows, bottom = std::min(top + BandRows, height_);
  const size_t rowBytes = static_cast<size_t>(width_) * sizeof(uint32_t);
  auto pictureRow = [&](int y) { return pixels + static_cast<ptrdiff_t>(y) * pitch; };
  if (list.uniform && list.draws.empty()) {  // one colour: no buffer needed
    for (int y = top; y < bottom; ++y) {
      uint32_t* row = pictureRow(y);
      if (std::all_of(row, row + width_, [&](uint32_t pixel) { return pixel == list.color; }))
        continue;
      FillRow(row, width_, list.color);
      changed.Mark(y);
    }
    return;
  }
  const DrawTarget target{Band{buffer_.data(), width_, width_, top, bottom}, bandSurface_};
  for (int y = top; y < bottom; ++y) {
    if (list.uniform) {
      FillRow(target.band.Row(y), width_, list.color);
    } else if (!list.replaced) {  // the draws go over what the back buffer holds
      std::memcpy(target.band.Row(y), pictureRow(y), rowBytes);
    }
  }
  // In the surface's own rows, counted from the band's top; the last band may have fewer than
  // BandRows.
  const SDL_Rect rows{0, 0, width_, bottom - top};
  SDL_SetClipRect(bandSurface_, &rows);
  const std::vector<Draw>& draws = frames_[current_].draws;
  const int64_t bandArea = static_cast<int64_t>(bottom - top) * width_;
  // At 640 pixels across a full band has 10240 pixels, so the search starts once the draws' areas
  // add up to 30720.
  const bool hiding = list.area >= HidingDepth * bandArea;
  if (hiding) FindShownColumns(list, top, bottom);
  for (size_t i = 0; i < list.draws.size(); ++i) {
    DrawTarget part = target;
    // Each draw has BandRows pairs of columns, so draw 2 starts at entry 64. FindShownColumns must
    // fill the array in this same layout.
    if (hiding) part.band.columns = &columns_[i * 2 * BandRows];
    RunDraw(draws[list.draws[i]], part, scratch_);
  }
  for (int y = top; y < bottom; ++y) {
    const uint32_t* drawn = target.band.Row(y);
    if (std::memcmp(drawn, pictureRow(y), rowBytes) == 0) continue;
    std::memcpy(pictureRow(y), drawn, rowBytes);
    changed.Mark(y);
  }
}

void BandedFrame::FindShownColumns(const BandDraws& list, int top, int bottom) {
  const std::vector<Draw>& draws = frames_[current_].draws;
  const size_t n = list.draws.size();
  // Every row of every draw: none to begin with (a draw that does not reach a row draws
  // nothing there anyway).
  columns_.assign(n * 2 * BandRows, 0);
  covered_.Reset(width_);
  for (int y = top; y < bottom; ++y) {
    const int row = y - top;
    covered_.Clear();
    // From the last draw back: each replaces what the ones before it drew.
    for (size_t k = n; k-- > 0;) {
      const Draw& draw = draws[list.draws[k]];
      int x0 = 0, x1 = 0;
      if (!RowReach(draw, y, width_, x0, x1)) continue;
      // Narrowed in copies, because the draw's full reach is still needed below to mark what it
      // covers.
      int first = x0, last = x1;
      // A row wholly covered keeps its pair 0, 0, an empty range, and has nothing to add to the
      // cover.
      if (!covered_.NarrowToUncovered(first, last)) continue;
      // Row 5 of draw 2 is at (2 * 16 + 5) * 2 = 74, ten entries after that draw's start.
      int16_t* shown = &columns_[(k * BandRows + static_cast<size_t>(row)) * 2];
      // Images are drawn by SDL, whole.
      const bool whole = std::holds_alternative<ImageDraw>(draw);
      shown[0] = static_cast<int16_t>(whole ? 0 : first);
      shown[1] = static_cast<int16_t>(whole ? width_ : last);
      // Added only after the draw's own columns are found, or it would hide itself.
      AddReplacedSpans(draw, y, x0, x1, covered_);
      if (covered_.CoversAll()) break;  // nothing before shows
    }
  }
}

void BandedFrame::Clear(Recorded& frame) {
  frame.touched = false;
  frame.draws.clear();
  // Resets every field to its default but moves the index vector through, so its memory is used
  // again next frame; the loop after this empties it.
  for (BandDraws& list : frame.bands) list = BandDraws{std::move(list.draws)};
  for (BandDraws& list : frame.bands) list.draws.clear();
  frame.arena.Reset();
}

void BandedFrame::Discard() {
  // Only the frame being recorded is emptied. The older record stays, but is not compared with
  // until another frame has been drawn.
  Clear(frames_[current_]);
  lastFrameKnown_ = false;
}

}  // namespace platform::sdl
