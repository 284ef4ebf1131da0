// SPDX-License-Identifier: MIT
// The sea-floor tile and the eight surface frames. Both are drawn from periodic shapes so
// that they tile: the floor repeats every 32 texels, and the surface strip of eight frames
// is one 256-texel wave pattern, so frame f + 1 continues where frame f ends.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/detmath.h"

namespace {

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A small hash for scattered texture, the same for the same texel.
uint32_t Hash(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ salt;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

const Grid kPebbles = {
    "..kkk.......",
    ".kGgGk......",
    "khGGGhk.kk..",
    "khhhhhkkgGk.",
    ".kkkkk.khhk.",
};

const Grid kSprig = {
    "..v...",
    ".vV.v.",
    ".vVvV.",
    "v.vV..",
    "vV.vV.",
    ".vVvV.",
};

const Grid kShell = {
    ".kkk.",
    "kWaWk",
    "kaWak",
    ".kkk.",
};

}  // namespace

void DrawSeaFloor(Canvas& sheet) {
  const int left = 32, top = 128;
  const Rgb rockDark = PaletteColor('n'), rockLit = PaletteColor('N'), rockEdge{70, 86, 170};
  const Rgb sandLight = PaletteColor('a'), sand = PaletteColor('A'), sandShade = PaletteColor('q');
  for (int x = 0; x < kTileSize; ++x) {
    const double t = x / 32.0;
    // The sand's top edge, periodic over the tile.
    const int sandTop = Round(15.0 + 2.2 * SineTurns(t) + 1.3 * SineTurns(2.0 * t + 0.3));
    for (int y = 1; y < kTileSize - 1; ++y) {
      Rgb c;
      if (y == 1) {
        c = rockEdge;  // the lit rim of the rocky shelf
      } else if (y < sandTop) {
        // Rock behind the sand, with a few lighter flecks and cracks.
        const uint32_t h = Hash(x, y, 0x51u);
        c = (h % 11 == 0) ? rockLit : rockDark;
        if (y < 4 && h % 3 == 0) c = rockLit;
        if (h % 17 == 0) c = PaletteColor('K');
      } else if (y == sandTop) {
        c = sandLight;
      } else {
        // Ripples in the sand: slanted streaks, deeper sand darker.
        const int ripple = (x + 2 * y) % 9;
        c = ripple == 0 ? sandShade : (ripple == 1 && y < 24 ? sandLight : sand);
        if (y >= 27) c = (Hash(x, y, 0x77u) % 3 == 0) ? sand : sandShade;
      }
      sheet.Set(left + x, top + y, c);
    }
  }
  // A tall tuft of weed and a short sprig in front of the rock, pebbles and a shell.
  for (int y = 3; y < 18; ++y) {
    const int sway = Round(1.2 * SineTurns(y / 10.0));
    for (int stem = 0; stem < 2; ++stem) {
      const int x = 7 + sway + 3 * stem - (stem && y < 8 ? 1 : 0);
      if (stem == 1 && y < 6) continue;
      sheet.Set(left + x, top + y, PaletteColor('v'));
      sheet.Set(left + x + 1, top + y, PaletteColor('V'));
    }
  }
  DrawGrid(sheet, left + 24, top + 7, kSprig);
  DrawGrid(sheet, left + 16, top + 22, kPebbles);
  DrawGrid(sheet, left + 3, top + 24, kShell);
}

void DrawSurface(Canvas& sheet) {
  const int top = 176;
  const Rgb band = PaletteColor('u'), foam{236, 246, 255}, light = PaletteColor('l');
  const Rgb mid{112, 172, 255}, glint = PaletteColor('L');
  for (int x = 0; x < 256; ++x) {
    const double t = x / 256.0;
    // Three waves with 9, 7 and 23 crests over the strip: a step of one frame (32 texels)
    // moves each by an eighth of its length, the first two in opposite directions.
    const double wave = 2.0 * SineTurns(9.0 * t) + 1.2 * SineTurns(7.0 * t + 0.35) +
                        0.6 * SineTurns(23.0 * t + 0.1);
    const int crest = Round(14.0 + wave);
    for (int y = 1; y < kTileSize - 1; ++y) {
      Rgb c = kClear;
      if (y < crest) {
        c = band;
        if (y == crest - 1 && wave < -1.6) c = foam;  // spray on the highest crests
      } else if (y == crest) {
        c = foam;
      } else if (y <= crest + 2) {
        c = light;
      } else if (y <= crest + 4) {
        c = mid;
      } else {
        // Caustic light: thin wavering lines that break up with depth.
        for (int line = 0; line < 3; ++line) {
          const double yLine = crest + 7.0 + 5.5 * line + 1.1 * SineTurns(11.0 * t + 0.3 * line);
          const bool on = SineTurns(13.0 * t + 0.37 * line) > -0.2 + 0.35 * line;
          if (on && std::fabs(y - yLine) < 0.5) c = glint;
        }
      }
      sheet.Set(x, top + y, c);
    }
  }
}
