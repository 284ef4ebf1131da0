// SPDX-License-Identifier: MIT
// The title picture: "NAKRULEN" in big outlined gold letters bobbing on a wave, and below
// them the submarine firing a torpedo at a piranha, all with the game's own sprites.
#include <cmath>
#include <string_view>

#include "tools/assetgen/art.h"
#include "tools/assetgen/detmath.h"

namespace {

// A blocky 5 x 7 face, enlarged three times; only the letters of the name are needed.
struct Glyph {
  char letter;
  Grid rows;
};

const Glyph kGlyphs[] = {
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
};

constexpr int kScaleX = 3, kScaleY = 4;
constexpr int kLetterW = 5 * kScaleX, kGap = 3;

const Grid* FindGlyph(char letter) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.letter == letter) return &glyph.rows;
  }
  Fail("the title uses a letter the face does not have");
}

// Gold from a bright top to a deep bottom.
Rgb LetterShade(int row) {
  if (row < 6) return PaletteColor('Y');
  if (row < 15) return PaletteColor('y');
  if (row < 23) return PaletteColor('o');
  return PaletteColor('d');
}

// Copies a sprite at twice its size.
void PasteDouble(Canvas& to, const Canvas& from, int fromX, int fromY, int w, int h, int toX,
                 int toY) {
  for (int y = 0; y < 2 * h; ++y) {
    for (int x = 0; x < 2 * w; ++x) {
      const Rgb c = from.Get(fromX + x / 2, fromY + y / 2);
      if (!(c == kClear)) to.Set(toX + x, toY + y, c);
    }
  }
}

void DrawName(Canvas& title, std::string_view name, int left, int top) {
  const int w = title.width(), h = title.height();
  // Which texels belong to a letter, and at which row of it.
  std::vector<int> row(w * h, -1);
  for (size_t i = 0; i < name.size(); ++i) {
    const Grid& glyph = *FindGlyph(name[i]);
    const int x0 = left + static_cast<int>(i) * (kLetterW + kGap);
    // Each letter rides a little higher or lower, as if on a swell.
    const int y0 = top + static_cast<int>(std::floor(2.0 * SineTurns(i / 7.0) + 0.5));
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (glyph[gy][gx] != '#') continue;
        for (int sy = 0; sy < kScaleY; ++sy) {
          for (int sx = 0; sx < kScaleX; ++sx) {
            const int x = x0 + gx * kScaleX + sx, y = y0 + gy * kScaleY + sy;
            if (title.Inside(x, y)) row[y * w + x] = gy * kScaleY + sy;
          }
        }
      }
    }
  }
  auto letter = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && row[y * w + x] >= 0;
  };
  // A deep shadow down and to the right, then the outline, then the gold.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (letter(x - 2, y - 2) || letter(x - 1, y - 2) || letter(x - 2, y - 1)) {
        title.Set(x, y, PaletteColor('n'));
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (letter(x, y)) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (letter(x + dx, y + dy)) title.Set(x, y, PaletteColor('k'));
        }
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!letter(x, y)) continue;
      Rgb c = LetterShade(row[y * w + x]);
      if (!letter(x, y - 1)) c = PaletteColor('w');                     // top sheen
      else if (!letter(x - 1, y) && row[y * w + x] < 15) c = PaletteColor('Y');  // lit left edge
      title.Set(x, y, c);
    }
  }
}

}  // namespace

// Uses the sprites already on the sheet, so the title shows exactly what the game shows.
void DrawTitle(Canvas& sheet) {
  Canvas title(kTitleW, kTitleH);
  const int nameWidth = 8 * kLetterW + 7 * kGap;
  DrawName(title, "NAKRULEN", (kTitleW - nameWidth) / 2 - 1, 5);

  // Bubbles rising from the submarine's propeller and around the fish.
  const struct {
    int age, x, y;
  } bubbles[] = {{1, 2, 60}, {3, 6, 46}, {4, 18, 38}, {2, 30, 52}, {5, 84, 40}, {2, 76, 54}};
  for (const auto& b : bubbles) {
    title.Paste(sheet, 225, 65 + 16 * b.age, kBubbleSize, kBubbleSize, b.x, b.y);
  }
  // A huge piranha bears down on the submarine, which fires back.
  PasteDouble(title, sheet, 1, 97, kPiranhaSize, kPiranhaSize, 98, 46);   // facing left
  title.Paste(sheet, 192, 16, kTorpedoW, kTorpedoH, 64, 78);              // on its way
  title.Paste(sheet, 1, 1, kSubmarineW, kSubmarineH, 4, 70);              // facing right
  sheet.Paste(title, 1, 1, kTitleW - 2, kTitleH - 2, kTitleX + 1, kTitleY + 1);
}
