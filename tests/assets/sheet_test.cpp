// SPDX-License-Identifier: MIT
// The sprite sheet holds what the game draws from it: the fixed white texel, a picture in
// every rectangle the game names, and nothing (black) anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"

using namespace assets_test;

namespace {

// A rectangle of the sheet in texels, with y counted from the top as in Picture. The name is used
// only in failure messages, so the comparisons further down leave it empty.
struct Area {
  std::string name;
  int x, y, w, h;
  bool tiles = false;  // repeats side by side, so it may reach its left and right edges
};

// Every rectangle the game takes from the sheet.
std::vector<Area> SheetAreas() {
  std::vector<Area> areas;
  for (int facing = 0; facing < 2; ++facing) {
    for (int frame = 0; frame < 3; ++frame) {
      // Submarines sit in cells of 64 x 32, set in by one texel on every side: frame 2 facing 1
      // starts at (129, 33) and covers x 129 to 190 and y 33 to 62.
      areas.push_back({"submarine f" + std::to_string(frame) + " facing " + std::to_string(facing),
                       1 + 64 * frame, 1 + 32 * facing, 62, 30});
    }
    for (int frame = 0; frame < 2; ++frame) {
      areas.push_back({"piranha f" + std::to_string(frame) + " facing " + std::to_string(facing),
                       1 + 32 * frame, 65 + 32 * facing, 30, 30});
    }
    for (int frame = 0; frame < 4; ++frame) {
      // Torpedoes fill their whole 32 x 16 cell. Their frames run downwards and the two facings
      // stand side by side, the other way round from the submarine and the piranha.
      areas.push_back({"torpedo f" + std::to_string(frame) + " facing " + std::to_string(facing),
                       192 + 32 * facing, 16 * frame, 32, 16});
    }
  }
  for (int age = 0; age < 7; ++age) {
    areas.push_back({"bubble " + std::to_string(age), 225, 65 + 16 * age, 14, 14});
  }
  for (int frame = 0; frame < 5; ++frame) {
    areas.push_back({"burst " + std::to_string(frame), 1 + 32 * frame, 209, 30, 30});
  }
  areas.push_back({"sea floor", 32, 128, 32, 32, true});
  for (int frame = 0; frame < 8; ++frame) {
    areas.push_back({"surface " + std::to_string(frame), 32 * frame, 176, 32, 32, true});
  }
  areas.push_back({"title", 64, 64, 160, 112});
  return areas;
}

// The right and bottom edges are outside: a width of 30 from x 1 covers 1 to 30, and 31 is free.
bool Inside(const Area& a, int x, int y) {
  return x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h;
}

class SpriteSheet : public ::testing::Test {
 protected:
  // Picture::At does not check its range. The fatal check stops a test before its body if the
  // sheet could not be decoded, so no test indexes an empty picture.
  void SetUp() override {
    const Bytes file = ReadFile(ResDir() / "image.bmp");
    auto picture = DecodeBmp(file);
    ASSERT_TRUE(picture) << "res/image.bmp is not a 24-bit BMP";
    sheet_ = *picture;
  }
  // Texels that differ between two equally sized rectangles (mirrored: b read right to left).
  int Differences(const Area& a, const Area& b, bool mirrored) const {
    int count = 0;
    for (int y = 0; y < a.h; ++y) {
      for (int x = 0; x < a.w; ++x) {
        // For a mirrored pair 62 wide, column 0 of a is compared with column 61 of b, column 1
        // with 60, and so on. Rows are not flipped.
        const int bx = mirrored ? b.x + b.w - 1 - x : b.x + x;
        count += !(sheet_.At(a.x + x, a.y + y) == sheet_.At(bx, b.y + y));
      }
    }
    return count;
  }
  // Rows in which column x1 and column x2 of the sheet differ, from row top for h rows.
  int ColumnDifferences(int x1, int x2, int top, int h) const {
    int count = 0;
    for (int y = top; y < top + h; ++y) count += !(sheet_.At(x1, y) == sheet_.At(x2, y));
    return count;
  }
  Picture sheet_;
};

TEST_F(SpriteSheet, IsA256By256UncompressedBottomUp24BitBmp) {
  // The file is read again because the decoded picture no longer has the header fields checked
  // here.
  const Bytes file = ReadFile(ResDir() / "image.bmp");
  // Fatal, because the reads below index the header directly. Rows of 256 * 3 = 768 bytes are
  // already a multiple of 4, so the size includes no padding.
  ASSERT_EQ(file.size(), 54u + 256u * 256u * 3u);
  EXPECT_EQ(Le32(file, 14), 40u);                      // BITMAPINFOHEADER
  EXPECT_EQ(static_cast<int32_t>(Le32(file, 18)), 256);
  EXPECT_EQ(static_cast<int32_t>(Le32(file, 22)), 256);  // positive: bottom-up rows
  EXPECT_EQ(Le16(file, 26), 1u);
  EXPECT_EQ(Le16(file, 28), 24u);
  EXPECT_EQ(Le32(file, 30), 0u);  // BI_RGB
  EXPECT_EQ(sheet_.width, 256);
  EXPECT_EQ(sheet_.height, 256);
}

TEST_F(SpriteSheet, TheRectanglesAreApartAndLeaveTheWhiteTexelFree) {
  const auto areas = SheetAreas();
  for (size_t i = 0; i < areas.size(); ++i) {
    const Area& a = areas[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 256 && a.y + a.h <= 256) << a.name;
    EXPECT_FALSE(Inside(a, 20, 144)) << a.name;
    // Starting at i + 1 compares each pair once and never a rectangle with itself.
    for (size_t j = i + 1; j < areas.size(); ++j) {
      const Area& b = areas[j];
      // The comparisons are strict, so rectangles may touch: surface 0 ends at x 32, where surface
      // 1 begins, and that is no overlap.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << a.name << " and " << b.name;
    }
  }
  EXPECT_EQ(sheet_.At(20, 144), (Rgb{255, 255, 255}));
}

TEST_F(SpriteSheet, IsBlackOutsideItsPictures) {
  const auto areas = SheetAreas();
  int stray = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // The white texel lies in no named rectangle, so it has to be left out here or it would
      // count as stray.
      if (x == 20 && y == 144) continue;
      const bool named = std::any_of(areas.begin(), areas.end(),
                                     [&](const Area& a) { return Inside(a, x, y); });
      if (!named && !sheet_.At(x, y).Black()) {
        // Only the first five are reported one by one, while the count goes on for the final
        // check.
        if (++stray <= 5) ADD_FAILURE() << "texel (" << x << ", " << y << ") is not black";
      }
    }
  }
  EXPECT_EQ(stray, 0);
}

TEST_F(SpriteSheet, EveryRectangleHoldsAPictureInsideABlackMargin) {
  for (const Area& a : SheetAreas()) {
    SCOPED_TRACE(a.name);
    // The least number of drawn texels grows with the area: a 14 x 14 bubble needs 196 / 20 = 9, a
    // 62 x 30 submarine 93.
    int drawn = 0;
    for (int y = a.y; y < a.y + a.h; ++y) {
      for (int x = a.x; x < a.x + a.w; ++x) drawn += !sheet_.At(x, y).Black();
    }
    // A real picture, not a stray texel or two.
    EXPECT_GE(drawn, a.w * a.h / 20);
    // Tiled pictures need black top and bottom rows too, since they repeat only sideways.
    for (int x = a.x; x < a.x + a.w; ++x) {
      EXPECT_TRUE(sheet_.At(x, a.y).Black()) << "top row at x " << x;
      EXPECT_TRUE(sheet_.At(x, a.y + a.h - 1).Black()) << "bottom row at x " << x;
    }
    if (a.tiles) continue;
    for (int y = a.y; y < a.y + a.h; ++y) {
      EXPECT_TRUE(sheet_.At(a.x, y).Black()) << "left column at y " << y;
      EXPECT_TRUE(sheet_.At(a.x + a.w - 1, y).Black()) << "right column at y " << y;
    }
  }
}

// The right-facing submarines and piranhas are compared with the row of cells below them, 32
// texels down, and the torpedoes with the column 32 texels to the right.
TEST_F(SpriteSheet, LeftFacingSpritesMirrorTheRightFacingOnes) {
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Differences({"", 1 + 64 * frame, 1, 62, 30}, {"", 1 + 64 * frame, 33, 62, 30}, true),
              0) << "submarine frame " << frame;
  }
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(Differences({"", 1 + 32 * frame, 65, 30, 30}, {"", 1 + 32 * frame, 97, 30, 30}, true),
              0) << "piranha frame " << frame;
  }
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(Differences({"", 192, 16 * frame, 32, 16}, {"", 224, 16 * frame, 32, 16}, true), 0)
        << "torpedo frame " << frame;
  }
}

TEST_F(SpriteSheet, AnimationFramesReallyChange) {
  struct Strip {
    // The first frame is at (x, y) and each later one is (dx, dy) further on. One of the two steps
    // is zero, depending on whether the strip runs across or down.
    const char* name;
    int x, y, dx, dy, w, h, frames;
  };
  const Strip strips[] = {
      {"submarine", 1, 1, 64, 0, 62, 30, 3}, {"piranha", 1, 65, 32, 0, 30, 30, 2},
      {"torpedo", 192, 0, 0, 16, 32, 16, 4}, {"bubble", 225, 65, 0, 16, 14, 14, 7},
      {"burst", 1, 209, 32, 0, 30, 30, 5},   {"surface", 0, 176, 32, 0, 32, 32, 8},
  };
  for (const Strip& s : strips) {
    // Only neighbours within a strip are compared, 7 pairs for the 8 surface frames. The step from
    // the last frame back to the first is not checked.
    for (int f = 0; f + 1 < s.frames; ++f) {
      const Area a{"", s.x + s.dx * f, s.y + s.dy * f, s.w, s.h};
      const Area b{"", s.x + s.dx * (f + 1), s.y + s.dy * (f + 1), s.w, s.h};
      EXPECT_GT(Differences(a, b, false), 4) << s.name << " frames " << f << " and " << f + 1;
    }
  }
}

TEST_F(SpriteSheet, BurstsAreGreySoTheTintAloneColoursThem) {
  for (int frame = 0; frame < 5; ++frame) {
    for (int y = 209; y < 239; ++y) {
      // Covers the 30 x 30 picture of each burst: frame 1 takes x 33 to 62.
      for (int x = 1 + 32 * frame; x < 31 + 32 * frame; ++x) {
        const Rgb c = sheet_.At(x, y);
        ASSERT_TRUE(c.r == c.g && c.g == c.b) << "burst texel (" << x << ", " << y << ")";
      }
    }
  }
}

// Neighbouring surface columns show successive frames, and floor tiles stand side by side:
// where one picture meets the next, the columns must match as well as neighbouring columns
// inside a picture do.
TEST_F(SpriteSheet, FloorAndSurfaceJoinWithoutASeam) {
  // The largest difference between neighbouring columns within one frame is the yardstick for the
  // joins, so no fixed limit has to follow changes in the art.
  int worstInside = 0;
  for (int x = 0; x + 1 < 256; ++x) {
    // Columns 31, 63 and so on are the last of their frame. Counting them would let a bad join
    // raise the very limit it is measured against.
    if (x % 32 != 31) worstInside = std::max(worstInside, ColumnDifferences(x, x + 1, 176, 32));
  }
  for (int frame = 0; frame < 8; ++frame) {
    // The modulo closes the ring: frame 7 ends at column 255 and is compared with column 0, so the
    // last frame must join the first.
    const int last = 32 * frame + 31, next = (32 * frame + 32) % 256;
    EXPECT_LE(ColumnDifferences(last, next, 176, 32), worstInside) << "surface frame " << frame;
  }
  int worstFloor = 0;
  for (int x = 32; x < 63; ++x) worstFloor = std::max(worstFloor, ColumnDifferences(x, x + 1, 128, 32));
  // The floor is a single tile, so its right column 63 must meet its own left column 32.
  EXPECT_LE(ColumnDifferences(63, 32, 128, 32), worstFloor);
}

}  // namespace
