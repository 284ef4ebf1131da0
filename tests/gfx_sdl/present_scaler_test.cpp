// SPDX-License-Identifier: MIT
// The software devices' scaled present against a plain reference: every output pixel worked
// out on its own, one channel at a time, from where its centre falls in the whole-number
// enlargement (in exact integers); for the layouts of the common screens, sizes whose rows
// end in one to three pixels past the last four, and rows that start on any pixel. And what
// sharp-bilinear means to the eye: each back-buffer pixel keeps a core of its own colour,
// and every edge between two of them is softened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/graphics/changed_rows.h"
#include "platform/sdl/graphics/present_layout.h"
#include "platform/sdl/graphics/present_scaler.h"

namespace gfxsdl {
namespace {

using platform::sdl::LayoutFor;
using platform::sdl::PresentLayout;
using platform::sdl::PresentScaler;

constexpr int kWidth = 640, kHeight = 480;

// Where output pixel i of `size` falls on one axis: between source pixels `first` and
// `second`, `weight` / 256 of the way to the second. Its centre in the enlargement by
// `scale`, whose pixel j shows source pixel j / scale, is
// ((2i + 1) * enlarged - size) / (2 * size), kept within the enlargement.
struct Place {
  int first, second;
  uint32_t weight;
};
Place PlaceOf(int i, int sourceSize, int scale, int size) {
  const int64_t enlarged = int64_t{sourceSize} * scale;
  const int64_t numerator = (2 * int64_t{i} + 1) * enlarged - size, denominator = 2 * int64_t{size};
  int64_t left = 0;
  int64_t weight = 0;
  if (numerator >= (enlarged - 1) * denominator) {
    left = enlarged - 1;
  } else if (numerator > 0) {
    left = numerator / denominator;
    const int64_t rest = numerator - left * denominator;
    weight = (rest * 512 + denominator) / (2 * denominator);  // rounded to the nearest 256th
  }
  int64_t right = std::min(left + 1, enlarged - 1);
  if (weight == 256) {
    left = right;
    weight = 0;
  }
  Place place{static_cast<int>(left / scale), static_cast<int>(right / scale),
              static_cast<uint32_t>(weight)};
  if (place.first == place.second) place.weight = 0;
  return place;
}

// a + (b - a) * weight / 256 in each of the four bytes, rounded down.
uint32_t MixBytes(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    mixed |= ((x * (256 - weight) + y * weight) >> 8) << shift;
  }
  return mixed;
}

// The picture, width x height, pixel by pixel: across first, then down.
std::vector<uint32_t> Reference(const std::vector<uint32_t>& from, const PresentLayout& layout) {
  std::vector<uint32_t> picture(static_cast<size_t>(layout.width) * layout.height);
  std::vector<Place> columns;
  for (int x = 0; x < layout.width; ++x) columns.push_back(PlaceOf(x, kWidth, layout.wholeScale, layout.width));
  for (int y = 0; y < layout.height; ++y) {
    const Place row = PlaceOf(y, kHeight, layout.wholeScale, layout.height);
    for (int x = 0; x < layout.width; ++x) {
      const Place& column = columns[static_cast<size_t>(x)];
      auto across = [&](int sourceRow) {
        const uint32_t* line = &from[static_cast<size_t>(sourceRow) * kWidth];
        return MixBytes(line[column.first], line[column.second], column.weight);
      };
      picture[static_cast<size_t>(y) * layout.width + x] =
          MixBytes(across(row.first), across(row.second), row.weight);
    }
  }
  return picture;
}

std::vector<uint32_t> Noise(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (uint32_t& pixel : pixels) pixel = static_cast<uint32_t>(random());
  return pixels;
}

// A window's pixels from `lead` pixels after a 16-byte boundary, rows `pitch` pixels apart,
// filled with a value the scaler has no reason to write.
struct Destination {
  static constexpr uint32_t Untouched = 0x5A5A5A5Au;
  Destination(int width, int height, int pitch, int lead)
      : width(width), height(height), pitch(pitch), lead(lead),
        storage(static_cast<size_t>(pitch) * height + lead + 8, Untouched) {
    while (reinterpret_cast<uintptr_t>(storage.data() + first) % 16 != 0) ++first;
    first += lead;
  }
  uint32_t* Row(int y) { return storage.data() + first + static_cast<size_t>(y) * pitch; }
  int width, height, pitch, lead;
  std::vector<uint32_t> storage;
  size_t first = 1;  // at least one pixel before the picture
};

TEST(PresentScaler, GivesThePixelsOfAPlainReference) {
  struct Case {
    int clientWidth, clientHeight;
    bool wholeNumbersOnly;
  };
  const Case cases[] = {
      {1920, 1080, false},  // 1440 x 1080: twice, then 9/8
      {1920, 1080, true},   // 1280 x 960: twice and no more
      {1280, 1024, false},  // 1280 x 960 as well, with bars above and below
      {2560, 1440, false},  // 1920 x 1440: three times exactly
      {1283, 963, false},   // 1283 x 962: twice, then a little; rows end three past the fours
      {641, 481, false},    // 641 x 481: smooth only; rows end one past the fours
      {800, 600, false},    // smooth only, 5/4
      {320, 240, false},    // a picture smaller than the back buffer
  };
  const std::vector<uint32_t> first = Noise(1), second = Noise(2);
  PresentScaler scaler;  // one scaler through all of them, as a device keeps its own
  for (const Case& c : cases) {
    const PresentLayout layout = LayoutFor(c.clientWidth, c.clientHeight, 640, 480, c.wholeNumbersOnly);
    const std::vector<uint32_t> expected[2] = {Reference(first, layout), Reference(second, layout)};
    // Rows one pixel longer than the picture (so each starts one pixel further along a
    // 16-byte boundary than the last), the first starting on each pixel of four.
    for (int lead = 0; lead < 4; ++lead) {
      SCOPED_TRACE(std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                   ", first row " + std::to_string(lead) + " pixels past a 16-byte boundary");
      Destination to(layout.width, layout.height, layout.width + 1, lead);
      // Two frames: the second must not show rows of the first.
      for (int frame = 0; frame < 2; ++frame) {
        scaler.Scale((frame == 0 ? first : second).data(), kWidth, to.Row(0), to.pitch, layout);
        int wrong = 0, firstWrongX = -1, firstWrongY = -1;
        for (int y = 0; y < layout.height; ++y) {
          for (int x = 0; x < layout.width; ++x) {
            if (to.Row(y)[x] == expected[frame][static_cast<size_t>(y) * layout.width + x]) continue;
            if (wrong++ == 0) firstWrongX = x, firstWrongY = y;
          }
          EXPECT_EQ(to.Row(y)[layout.width], Destination::Untouched) << "past row " << y;
        }
        EXPECT_EQ(wrong, 0) << "pixels unlike the reference, the first at (" << firstWrongX
                            << ", " << firstWrongY << ")";
      }
      EXPECT_EQ(to.storage[to.first - 1], Destination::Untouched) << "before the picture";
    }
  }
}

// A frame that changed in a few rows since the last: only the picture's rows that show a
// changed row are scaled again (and said to be), and then the picture is the new frame's
// whole; the other rows are not touched.
TEST(PresentScaler, ScalesAgainOnlyTheRowsThatShowAChangedRow) {
  struct Case {
    int clientWidth, clientHeight;
    std::vector<std::pair<int, int>> changed;  // runs of back-buffer rows [first, end)
  };
  const Case cases[] = {
      {1920, 1080, {{100, 116}}},            // smooth, 9/4
      {1280, 960, {{0, 1}, {479, 480}}},      // twice exactly, the first and the last row
      {800, 600, {{33, 34}, {200, 260}}},     // smooth only
      {1920, 1080, {}},                       // nothing changed: nothing scaled
  };
  const std::vector<uint32_t> before = Noise(3);
  for (const Case& c : cases) {
    const PresentLayout layout = LayoutFor(c.clientWidth, c.clientHeight, 640, 480, false);
    SCOPED_TRACE(std::to_string(layout.width) + "x" + std::to_string(layout.height));
    std::vector<uint32_t> after = before;
    platform::sdl::ChangedRows changed;
    changed.Reset(kHeight);
    changed.Clear();
    for (const auto& [first, end] : c.changed) {
      for (int y = first; y < end; ++y) {
        for (int x = 0; x < kWidth; ++x) after[static_cast<size_t>(y) * kWidth + x] ^= 0x00808080u;
        changed.Mark(y);
      }
    }
    PresentScaler scaler;
    std::vector<uint32_t> picture(static_cast<size_t>(layout.width) * layout.height);
    scaler.Scale(before.data(), kWidth, picture.data(), layout.width, layout);
    const std::vector<uint32_t> old = picture, expected = Reference(after, layout);
    platform::sdl::ChangedRows scaled;
    scaler.Scale(after.data(), kWidth, picture.data(), layout.width, layout, changed, scaled);
    EXPECT_EQ(picture, expected);
    ASSERT_EQ(scaled.rows(), layout.height);
    for (int y = 0; y < layout.height; ++y) {
      const auto row = [&](const std::vector<uint32_t>& p) {
        return std::vector<uint32_t>(p.begin() + static_cast<ptrdiff_t>(y) * layout.width,
                                     p.begin() + static_cast<ptrdiff_t>(y + 1) * layout.width);
      };
      // A row that differs was scaled again; a row scaled again shows a changed row.
      if (row(old) != row(expected)) {
        EXPECT_TRUE(scaled.Changed(y)) << "row " << y;
      }
      const Place place = PlaceOf(y, kHeight, layout.wholeScale, layout.height);
      const bool showsChanged = changed.Changed(place.first) || (place.weight != 0 && changed.Changed(place.second));
      EXPECT_EQ(scaled.Changed(y), showsChanged) << "row " << y;
    }
  }
}

// The runs of changed rows a present sends, rows a few apart joined.
TEST(ChangedRows, RunsJoinRowsFewerThanTheGapApart) {
  struct Case {
    std::vector<int> rows;
    int gap;
    std::vector<std::pair<int, int>> runs;
  };
  const Case cases[] = {
      {{}, 1, {}},
      {{0, 1, 2, 9}, 1, {{0, 3}, {9, 10}}},
      {{0, 1, 2, 9}, 6, {{0, 3}, {9, 10}}},   // six unchanged rows apart: not joined
      {{0, 1, 2, 9}, 7, {{0, 10}}},           // fewer than seven: joined
      {{5, 7, 19}, 2, {{5, 8}, {19, 20}}},
      {{19}, 4, {{19, 20}}},                  // the last row
  };
  for (const Case& c : cases) {
    platform::sdl::ChangedRows changed;
    changed.Reset(20);
    EXPECT_TRUE(changed.All());
    changed.Clear();
    EXPECT_FALSE(changed.Any());
    for (int row : c.rows) changed.Mark(row);
    std::vector<std::pair<int, int>> runs;
    changed.ForEachRun([&](int first, int end) { runs.emplace_back(first, end); }, c.gap);
    EXPECT_EQ(runs, c.runs) << "gap " << c.gap;
  }
}

// How an output line across a back buffer of stripes (black and white source pixels by
// turns) looks: the runs of pure black or pure white, and the pixels between two runs that
// are neither.
struct Runs {
  int pure = 0;          // runs of one pure colour
  int sharpEdges = 0;    // pure runs followed straight by the other colour
  int softEdges = 0;     // pure runs followed by one or more mixed pixels, then the other
  int mixedInRun = 0;    // mixed pixels between two runs of the same colour
};
Runs RunsOf(const std::vector<uint32_t>& line) {
  Runs runs;
  auto pure = [](uint32_t p) { return (p & 0xFFFFFFu) == 0 || (p & 0xFFFFFFu) == 0xFFFFFFu; };
  uint32_t last = 0;
  bool inRun = false, mixedSince = false;
  for (uint32_t pixel : line) {
    if (!pure(pixel)) {
      mixedSince = true;
      continue;
    }
    const uint32_t colour = pixel & 0xFFFFFFu;
    if (!inRun || colour != last) {
      if (inRun) (mixedSince ? runs.softEdges : runs.sharpEdges) += 1;
      ++runs.pure;
    } else if (mixedSince) {
      ++runs.mixedInRun;
    }
    inRun = true;
    last = colour;
    mixedSince = false;
  }
  return runs;
}

TEST(PresentScaler, KeepsEachPixelsCoreAndSoftensEveryEdge) {
  // 1920 x 1080: each back-buffer pixel 2.25 pixels wide and high. Sharp-bilinear shows each
  // one as a core of its own colour with every edge softened; plain nearest leaves the edges
  // hard, plain bilinear leaves no cores.
  const PresentLayout layout = LayoutFor(1920, 1080, 640, 480, false);
  ASSERT_EQ(layout.width, 1440);
  for (bool across : {true, false}) {
    SCOPED_TRACE(across ? "stripes across" : "stripes down");
    std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        from[static_cast<size_t>(y) * kWidth + x] = ((across ? x : y) % 2) ? 0xFFFFFFFFu : 0xFF000000u;
    std::vector<uint32_t> picture(static_cast<size_t>(layout.width) * layout.height);
    PresentScaler scaler;
    scaler.Scale(from.data(), kWidth, picture.data(), layout.width, layout);
    // A line through the middle of the picture, along the stripes' changes.
    std::vector<uint32_t> line;
    if (across) {
      line.assign(picture.begin() + static_cast<ptrdiff_t>(layout.height / 2) * layout.width,
                  picture.begin() + static_cast<ptrdiff_t>(layout.height / 2 + 1) * layout.width);
    } else {
      for (int y = 0; y < layout.height; ++y)
        line.push_back(picture[static_cast<size_t>(y) * layout.width + layout.width / 2]);
    }
    const Runs runs = RunsOf(line);
    const int sourcePixels = across ? kWidth : kHeight;
    EXPECT_EQ(runs.pure, sourcePixels) << "each back-buffer pixel keeps a core of its colour";
    EXPECT_EQ(runs.softEdges, sourcePixels - 1) << "every edge softened";
    EXPECT_EQ(runs.sharpEdges, 0);
    EXPECT_EQ(runs.mixedInRun, 0) << "no mixing within one back-buffer pixel";
  }
}

}  // namespace
}  // namespace gfxsdl
