#include "tools/assetgen/canvas.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void Fail(std::string_view message) {
  std::fprintf(stderr, "nakrulen-assetgen: %.*s\n", static_cast<int>(message.size()),
               message.data());
  std::exit(1);
}

void Canvas::Paste(const Canvas& from, int fromX, int fromY, int w, int h, int toX, int toY,
                   bool mirror) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgb c = from.Get(fromX + (mirror ? w - 1 - x : x), fromY + y);
      if (!(c == kClear)) Set(toX + x, toY + y, c);
    }
  }
}

// One palette for every picture of the game, so that they belong together. Outlines use a
// near black: pure black would turn transparent.
Rgb PaletteColor(char c) {
  switch (c) {
    // outline and neutrals
    case 'k': return {8, 8, 16};       // outline
    case 'K': return {34, 34, 52};     // soft outline / deep shadow
    case 'w': return {255, 255, 255};  // white
    case 'W': return {222, 230, 240};  // off white
    case 'g': return {180, 186, 198};  // light grey
    case 'G': return {124, 130, 146};  // mid grey
    case 'h': return {74, 78, 96};     // dark grey
    // submarine yellow
    case 'Y': return {255, 246, 160};  // highlight
    case 'y': return {250, 212, 52};   // hull
    case 'o': return {222, 156, 28};   // shade
    case 'd': return {152, 92, 18};    // dark shade
    // glass
    case 'c': return {150, 230, 255};  // glass light
    case 'b': return {46, 110, 196};   // glass deep
    // reds
    case 'r': return {236, 56, 40};    // red
    case 'R': return {150, 20, 32};    // dark red
    case 'm': return {96, 8, 24};      // mouth inside
    case 'f': return {255, 140, 60};   // flame orange
    // piranha body
    case 's': return {196, 200, 214};  // silver flank
    case 'S': return {136, 142, 164};  // flank shade
    case 'p': return {84, 86, 120};    // back
    case 'P': return {50, 50, 80};     // back shade
    case 'e': return {255, 222, 30};   // eye yellow
    // sea
    case 'u': return {100, 150, 255};  // sky band
    case 'B': return {0, 50, 255};     // deep water
    case 'l': return {150, 205, 255};  // light water
    case 'L': return {60, 120, 255};   // glint water
    case 'n': return {24, 34, 104};    // distant rock
    case 'N': return {44, 56, 140};    // distant rock lit
    case 'a': return {214, 184, 122};  // sand light
    case 'A': return {176, 140, 88};   // sand
    case 'q': return {122, 92, 60};    // sand shade
    case 'v': return {60, 170, 80};    // weed
    case 'V': return {24, 104, 56};    // weed shade
    default: break;
  }
  Fail(std::string("unknown palette character '") + c + "'");
}

void DrawGrid(Canvas& canvas, int x, int y, const Grid& grid, bool mirror) {
  if (grid.empty()) return;
  const size_t width = grid[0].size();
  for (size_t row = 0; row < grid.size(); ++row) {
    if (grid[row].size() != width) Fail("a pixel-art grid has rows of different lengths");
    for (size_t col = 0; col < width; ++col) {
      char c = grid[row][col];
      if (c == '.' || c == ' ') continue;
      int px = mirror ? x + static_cast<int>(width - 1 - col) : x + static_cast<int>(col);
      canvas.Set(px, y + static_cast<int>(row), PaletteColor(c));
    }
  }
}
