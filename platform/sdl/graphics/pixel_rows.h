// SPDX-License-Identifier: MIT
// Our own drawing into the software devices' 32-bit ARGB pixels, with the arithmetic of
// SDL's software blitters exactly (channels as bytes, x / 255 rounded down), so that a
// picture drawn here has the very pixels SDL would have drawn. One pixel at a time (Put)
// and whole rows (the row functions, four or eight pixels at a time where the processor can).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// x / 255, rounded down, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
// The same for two 16-bit lanes at once (0x00XX00YY times a byte).
inline uint32_t Div255Pair(uint32_t p) {
  return ((p + 0x00010001u + ((p >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A texel as SDL's blitter has it just before blending: times the colour, and (when
// blending) its colour times its alpha. So a prepared texel's colour channels never exceed
// its alpha when it blends.
inline uint32_t Prepare(uint32_t texel, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
                        SDL_BlendMode mode) {
  const uint32_t sa = Div255((texel >> 24) * a);
  uint32_t sr = Div255(((texel >> 16) & 0xFF) * r);
  uint32_t sg = Div255(((texel >> 8) & 0xFF) * g);
  uint32_t sb = Div255((texel & 0xFF) * b);
  if (mode != SDL_BLENDMODE_NONE && sa < 255) {
    sr = Div255(sr * sa);
    sg = Div255(sg * sa);
    sb = Div255(sb * sa);
  }
  return sa << 24 | sr << 16 | sg << 8 | sb;
}

// One prepared texel onto one pixel.
template <SDL_BlendMode Mode>
inline void Put(uint32_t& pixel, uint32_t source) {
  if constexpr (Mode == SDL_BLENDMODE_NONE) {
    pixel = source;
  } else if constexpr (Mode == SDL_BLENDMODE_ADD) {
    // Channel by channel, saturated at 255 (red and blue side by side in 16-bit lanes);
    // the pixel keeps its alpha.
    if ((source & 0xFFFFFFu) == 0) return;  // black adds nothing
    const uint32_t d = pixel;
    uint32_t redBlue = (source & 0x00FF00FFu) + (d & 0x00FF00FFu);
    uint32_t green = (source & 0x0000FF00u) + (d & 0x0000FF00u);
    const uint32_t redBlueOver = redBlue & 0x01000100u, greenOver = green & 0x00010000u;
    redBlue |= redBlueOver - (redBlueOver >> 8);
    green |= greenOver - (greenOver >> 8);
    pixel = (d & 0xFF000000u) | (redBlue & 0x00FF00FFu) | (green & 0x0000FF00u);
  } else {
    // Source over: the source plus what its alpha leaves of the pixel, alpha included.
    const uint32_t sa = source >> 24;
    if (sa == 0) return;  // fully transparent: keyed texels, alpha 0
    if (sa == 255) {
      pixel = source;
      return;
    }
    const uint32_t inverse = 255 - sa;
    const uint32_t d = pixel;
    const uint32_t redBlue = Div255Pair((d & 0x00FF00FFu) * inverse);
    const uint32_t alphaGreen = Div255Pair(((d >> 8) & 0x00FF00FFu) * inverse);
    pixel = ((source & 0x00FF00FFu) + redBlue) | (((source >> 8) & 0x00FF00FFu) + alphaGreen) << 8;
  }
}

// Texels met stepping through a block in 16.16 fixed point: texel i of a row is the one at
// (x + i dx, y + i dy), each coordinate clamped to the block (0 to lastX, 0 to lastY).
struct TexelSteps16 {
  const uint32_t* texels;
  int width;  // of the block, in texels
  int32_t lastX, lastY;
  int32_t x, y, dx, dy;
};

// The row functions, in three sets that give the same pixels: one pixel at a time through Put
// and Prepare (the reference), four at a time with SSE2, eight at a time with AVX2.
struct PixelRowFunctions {
  const char* name;
  // n pixels of one value.
  void (*fill)(uint32_t* to, int n, uint32_t pixel);
  // n texels prepared with one colour (ARGB), as Prepare does each.
  void (*prepare)(uint32_t* to, const uint32_t* from, int n, uint32_t color, SDL_BlendMode mode);
  // Rows of n prepared texels (or one texel n times) onto n pixels, as Put does each.
  void (*blend)(uint32_t* to, const uint32_t* from, int n);
  void (*blendFill)(uint32_t* to, int n, uint32_t source);
  void (*add)(uint32_t* to, const uint32_t* from, int n);
  void (*addFill)(uint32_t* to, int n, uint32_t source);
  // Texels whose alpha is not 0 replace the pixel, the others leave it: what blending gives
  // for texels that are either opaque or fully transparent.
  void (*copyOpaque)(uint32_t* to, const uint32_t* from, int n);
  // Bit i of the words at bits (n bits, the last word's others clear): texel i's alpha is
  // not 0.
  void (*opaqueBits)(const uint32_t* from, int n, uint64_t* bits);
  // n texels stepped through (no step may take a coordinate past 32-bit integers).
  void (*stepTexels)(const TexelSteps16& steps, int n, uint32_t* to);
};

enum class PixelRowSet { Plain, Sse2, Avx2 };
// The functions of a set; null where this build or this processor lacks it.
const PixelRowFunctions* PixelRowsOf(PixelRowSet set);
// The set the drawing uses: the widest this processor has (chosen once, at start).
const PixelRowFunctions& PixelRows();
PixelRowSet WidestPixelRowSet();
// Tests and benchmarks choose another; false (and nothing changes) where it is lacking.
bool UsePixelRows(PixelRowSet set);

inline void FillRow(uint32_t* to, int n, uint32_t pixel) { PixelRows().fill(to, n, pixel); }
inline void PrepareRow(uint32_t* to, const uint32_t* from, int n, uint32_t color,
                       SDL_BlendMode mode) {
  PixelRows().prepare(to, from, n, color, mode);
}
inline void BlendRow(uint32_t* to, const uint32_t* from, int n) { PixelRows().blend(to, from, n); }
inline void BlendFillRow(uint32_t* to, int n, uint32_t source) {
  PixelRows().blendFill(to, n, source);
}
inline void AddRow(uint32_t* to, const uint32_t* from, int n) { PixelRows().add(to, from, n); }
inline void AddFillRow(uint32_t* to, int n, uint32_t source) { PixelRows().addFill(to, n, source); }
inline void CopyOpaqueRow(uint32_t* to, const uint32_t* from, int n) {
  PixelRows().copyOpaque(to, from, n);
}
inline void OpaqueBits(const uint32_t* from, int n, uint64_t* bits) {
  PixelRows().opaqueBits(from, n, bits);
}
inline void StepTexels(const TexelSteps16& steps, int n, uint32_t* to) {
  PixelRows().stepTexels(steps, n, to);
}

template <SDL_BlendMode Mode>
inline void PutRow(uint32_t* to, const uint32_t* from, int n) {
  if constexpr (Mode == SDL_BLENDMODE_NONE) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  } else if constexpr (Mode == SDL_BLENDMODE_ADD) {
    AddRow(to, from, n);
  } else {
    BlendRow(to, from, n);
  }
}

}  // namespace platform::sdl
