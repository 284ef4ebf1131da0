// SPDX-License-Identifier: MIT
// The row functions: one pixel at a time through Put and Prepare (the reference), four at a
// time with SSE2 where the compiler offers it (every x86-64 processor has it), eight at a
// time with AVX2 where the processor has it (pixel_rows_avx2.cpp); the pixels are the same.
#include "platform/sdl/graphics/pixel_rows.h"

#include <algorithm>

#include "platform/sdl/graphics/pixel_row_sets.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {

namespace plain {
namespace {

// The loops of this set are the reference: the other sets must give the same pixels for any n,
// including 0, where nothing is written.
void FillRow(uint32_t* to, int n, uint32_t pixel) {
  for (int i = 0; i < n; ++i) to[i] = pixel;
}

void PrepareRow(uint32_t* to, const uint32_t* from, int n, uint32_t color, SDL_BlendMode mode) {
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF, a = color >> 24;
  for (int i = 0; i < n; ++i) to[i] = Prepare(from[i], r, g, b, a, mode);
}

void BlendRow(uint32_t* to, const uint32_t* from, int n) {
  for (int i = 0; i < n; ++i) Put<SDL_BLENDMODE_BLEND>(to[i], from[i]);
}

void BlendFillRow(uint32_t* to, int n, uint32_t source) {
  for (int i = 0; i < n; ++i) Put<SDL_BLENDMODE_BLEND>(to[i], source);
}

void AddRow(uint32_t* to, const uint32_t* from, int n) {
  for (int i = 0; i < n; ++i) Put<SDL_BLENDMODE_ADD>(to[i], from[i]);
}

void AddFillRow(uint32_t* to, int n, uint32_t source) {
  for (int i = 0; i < n; ++i) Put<SDL_BLENDMODE_ADD>(to[i], source);
}

// Nothing is blended here: a texel with alpha 1 is copied as it stands, just like one with 255.
// The result equals BlendRow's when the row holds no alpha from 1 to 254.
void CopyOpaqueRow(uint32_t* to, const uint32_t* from, int n) {
  for (int i = 0; i < n; ++i) {
    if ((from[i] >> 24) != 0) to[i] = from[i];
  }
}

}  // namespace

// The words are cleared first because the bits are ORed in, and old ones would stay. The count
// rounds up: 65 texels clear two words, and texel 64 is bit 0 of the second.
void OpaqueBits(const uint32_t* from, int n, uint64_t* bits) {
  for (int word = 0; word * 64 < n; ++word) bits[word] = 0;
  for (int i = 0; i < n; ++i) {
    if ((from[i] >> 24) != 0) bits[i / 64] |= uint64_t{1} << (i % 64);
  }
}

void StepTexels(const TexelSteps16& s, int n, uint32_t* to) {
  // Half a texel per step from 1.5 (x 0x18000, dx 0x8000) reads texels 1, 2, 2, 3. The right shift
  // rounds down, so a place just left of the block becomes -1 and is clamped to 0.
  int32_t x = s.x, y = s.y;
  // The coordinates step once more after the last texel, so that place must fit 32 bits as well.
  for (int i = 0; i < n; ++i, x += s.dx, y += s.dy) {
    const int32_t tx = std::clamp(x >> 16, 0, s.lastX), ty = std::clamp(y >> 16, 0, s.lastY);
    to[i] = s.texels[ty * s.width + tx];
  }
}

// The entries go by position, in the order of the struct's fields. Blend and add have the same
// signature, so exchanging them would still compile and draw wrongly.
const PixelRowFunctions kRows = {"plain", FillRow,    PrepareRow,    BlendRow,   BlendFillRow,
                                 AddRow,  AddFillRow, CopyOpaqueRow, OpaqueBits, StepTexels};

}  // namespace plain

namespace sse2 {

#if defined(__SSE2__)
namespace {

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Each 16-bit lane times a byte in the matching lane, then / 255 rounded down: for any
// product p below 65536, p / 255 rounded down is (p * 0x8081) >> 23.
inline __m128i MulDiv255(__m128i x, __m128i factor) {
  const __m128i product = _mm_mullo_epi16(x, factor);  // at most 255 * 255: fits unsigned 16
  // The high half of the product is already a shift by 16, and 7 more make the 23. For 200 times
  // 128, 25600 * 0x8081 has the high half 12850, and 12850 >> 7 is 100.
  return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

// 255 - alpha of two pixels spread over their four 16-bit lanes each.
inline __m128i InverseAlpha(__m128i widened) {
  // 0xFF picks lane 3 four times, which is the alpha, since a pixel's bytes lie blue, green, red,
  // alpha in memory. One shuffle does the low pixel, the other the high one.
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(widened, 0xFF), 0xFF);
  return _mm_sub_epi16(_mm_set1_epi16(255), alpha);
}

// Four prepared texels over four pixels: the source plus the pixel times (255 - alpha) / 255.
// A prepared texel's channels never exceed its alpha, so the byte sums cannot overflow.
inline __m128i Blend4(__m128i pixels, __m128i source) {
  const __m128i zero = _mm_setzero_si128();
  // Put's early exits need no branch here. Alpha 0 gives a factor of 255, which returns the pixel
  // unchanged, and a prepared texel then adds 0; alpha 255 gives a factor of 0, leaving the source
  // alone.
  const __m128i low = MulDiv255(_mm_unpacklo_epi8(pixels, zero),
                                InverseAlpha(_mm_unpacklo_epi8(source, zero)));
  const __m128i high = MulDiv255(_mm_unpackhi_epi8(pixels, zero),
                                 InverseAlpha(_mm_unpackhi_epi8(source, zero)));
  // Source 0x80400000 over white: 127 is left of each channel, and the sum is 0xFFBF7F7F.
  return _mm_add_epi8(_mm_packus_epi16(low, high), source);
}

// The mask takes the source's alpha out, so the pixel keeps its own. The byte sums stop at 255, as
// in Put: 200 + 100 gives 255.
inline __m128i Add4(__m128i pixels, __m128i source) {
  return _mm_adds_epu8(pixels, _mm_and_si128(source, _mm_set1_epi32(0x00FFFFFF)));
}

}  // namespace
#endif

namespace {

void FillRow(uint32_t* to, int n, uint32_t pixel) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i pixels = _mm_set1_epi32(static_cast<int>(pixel));
  for (; i + 4 <= n; i += 4) Store(to + i, pixels);
#endif
  // Takes the pixels the groups of four leave over, or the whole row without SSE2. A row of 10 is
  // two groups and two single pixels.
  for (; i < n; ++i) to[i] = pixel;
}

void PrepareRow(uint32_t* to, const uint32_t* from, int n, uint32_t color, SDL_BlendMode mode) {
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF, a = color >> 24;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // The colour's channels in the lanes of two pixels (blue, green, red, alpha each).
  const __m128i factors = _mm_set_epi16(static_cast<int16_t>(a), static_cast<int16_t>(r),
                                        static_cast<int16_t>(g), static_cast<int16_t>(b),
                                        static_cast<int16_t>(a), static_cast<int16_t>(r),
                                        static_cast<int16_t>(g), static_cast<int16_t>(b));
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  // Adding counts as blending here, as in Prepare: its colours must be multiplied by alpha now,
  // since Add4 drops the source's alpha.
  const bool blends = mode != SDL_BLENDMODE_NONE;
  // Times the colour, then (blending) the colour channels times the alpha so found; the
  // alpha times 255 / 255 stays as it is, and so does everything when the alpha is 255.
  auto prepare = [&](__m128i texels) {
    __m128i coloured = MulDiv255(texels, factors);
    if (blends) {
      // This is the alpha after the colour's has been applied, not the texel's own. Texel alpha
      // 128 times colour alpha 128 gives 64, and a red of 255 then becomes 64.
      const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(coloured, 0xFF), 0xFF);
      coloured = MulDiv255(coloured, _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLanes));
    }
    return coloured;
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i texels = Load(from + i);
    const __m128i low = prepare(_mm_unpacklo_epi8(texels, zero));
    const __m128i high = prepare(_mm_unpackhi_epi8(texels, zero));
    Store(to + i, _mm_packus_epi16(low, high));
  }
#endif
  for (; i < n; ++i) to[i] = Prepare(from[i], r, g, b, a, mode);
}

void BlendRow(uint32_t* to, const uint32_t* from, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) Store(to + i, Blend4(Load(to + i), Load(from + i)));
#endif
  for (; i < n; ++i) Put<SDL_BLENDMODE_BLEND>(to[i], from[i]);
}

void BlendFillRow(uint32_t* to, int n, uint32_t source) {
  const uint32_t alpha = source >> 24;
  // More than a shortcut: Put leaves the pixel alone at alpha 0 whatever the colour bits hold,
  // while the sums below would add them.
  if (alpha == 0) return;
  if (alpha == 255) {
    FillRow(to, n, source);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i added = _mm_set1_epi32(static_cast<int>(source));
  const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(255 - alpha));
  for (; i + 4 <= n; i += 4) {
    const __m128i pixels = Load(to + i);
    const __m128i low = MulDiv255(_mm_unpacklo_epi8(pixels, zero), inverse);
    const __m128i high = MulDiv255(_mm_unpackhi_epi8(pixels, zero), inverse);
    Store(to + i, _mm_add_epi8(_mm_packus_epi16(low, high), added));
  }
#endif
  for (; i < n; ++i) Put<SDL_BLENDMODE_BLEND>(to[i], source);
}

void AddRow(uint32_t* to, const uint32_t* from, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) Store(to + i, Add4(Load(to + i), Load(from + i)));
#endif
  for (; i < n; ++i) Put<SDL_BLENDMODE_ADD>(to[i], from[i]);
}

void AddFillRow(uint32_t* to, int n, uint32_t source) {
  if ((source & 0xFFFFFFu) == 0) return;
  int i = 0;
#if defined(__SSE2__)
  const __m128i added = _mm_set1_epi32(static_cast<int>(source));
  for (; i + 4 <= n; i += 4) Store(to + i, Add4(Load(to + i), added));
#endif
  for (; i < n; ++i) Put<SDL_BLENDMODE_ADD>(to[i], source);
}

void CopyOpaqueRow(uint32_t* to, const uint32_t* from, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i source = Load(from + i);
    // All ones where the source's alpha is 0. There the old pixel is kept, elsewhere the source is
    // taken; all four are written back, the kept ones with their own value.
    const __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(source, alphaMask), zero);
    const __m128i kept = _mm_and_si128(transparent, Load(to + i));
    Store(to + i, _mm_or_si128(kept, _mm_andnot_si128(transparent, source)));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t texel = from[i];
    if ((texel >> 24) != 0) to[i] = texel;
  }
}

void OpaqueBits(const uint32_t* from, int n, uint64_t* bits) {
  for (int word = 0; word * 64 < n; ++word) bits[word] = 0;
  int i = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(Load(from + i), alphaMask), zero);
    // Inverting also sets the bits above the fourth, hence the & 0xF. A group never straddles two
    // words, as 64 is a multiple of 4. At i = 68 with texels 0 and 2 not transparent, 0b1010
    // becomes 0b0101 and lands in bits 4 to 7 of word 1.
    bits[i / 64] |= static_cast<uint64_t>(~_mm_movemask_ps(_mm_castsi128_ps(transparent)) & 0xF)
                    << (i % 64);
  }
#endif
  for (; i < n; ++i) {
    if ((from[i] >> 24) != 0) bits[i / 64] |= uint64_t{1} << (i % 64);
  }
}

}  // namespace

// Stepping stays with the plain loop, since SSE2 has no gathered load.
const PixelRowFunctions kRows = {"SSE2", FillRow,    PrepareRow,    BlendRow,   BlendFillRow,
                                 AddRow, AddFillRow, CopyOpaqueRow, OpaqueBits, plain::StepTexels};

}  // namespace sse2

namespace {

// The first call picks the set. The reference is to the pointer itself, so that UsePixelRows can
// replace it. It is never null, as UsePixelRows turns null away, so PixelRows need not check.
const PixelRowFunctions*& Active() {
  static const PixelRowFunctions* active = PixelRowsOf(WidestPixelRowSet());
  return active;
}

}  // namespace

const PixelRowFunctions* PixelRowsOf(PixelRowSet set) {
  switch (set) {
    case PixelRowSet::Plain:
      return &plain::kRows;
    case PixelRowSet::Sse2:
#if defined(__SSE2__)
      return &sse2::kRows;
#else
      return nullptr;
#endif
    case PixelRowSet::Avx2:
      return avx2::Rows();
  }
  return nullptr;
}

PixelRowSet WidestPixelRowSet() {
  // Widest first; Plain needs no test, as PixelRowsOf has it in every build.
  if (PixelRowsOf(PixelRowSet::Avx2) != nullptr) return PixelRowSet::Avx2;
  if (PixelRowsOf(PixelRowSet::Sse2) != nullptr) return PixelRowSet::Sse2;
  return PixelRowSet::Plain;
}

const PixelRowFunctions& PixelRows() { return *Active(); }

bool UsePixelRows(PixelRowSet set) {
  const PixelRowFunctions* rows = PixelRowsOf(set);
  if (rows == nullptr) return false;
  Active() = rows;
  return true;
}

}  // namespace platform::sdl
