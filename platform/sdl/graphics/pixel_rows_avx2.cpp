// SPDX-License-Identifier: MIT
// The row functions eight pixels at a time with AVX2, for processors that have it. Each
// function here is compiled for AVX2 on its own (the target attribute), so the rest of the
// build needs no more than SSE2, and the set is chosen at run time. The arithmetic is the
// SSE2 set's in registers twice as wide: unpacking, multiplying and packing work within each
// half of a register, so the pixels come out in their order. The last few pixels of a row
// (fewer than eight) go to the SSE2 set.
#include "platform/sdl/graphics/pixel_row_sets.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define NAKRULEN_AVX2_ROWS 1
#include <immintrin.h>
#endif

namespace platform::sdl::avx2 {

#if defined(NAKRULEN_AVX2_ROWS)
namespace {

#define NAKRULEN_AVX2 __attribute__((target("avx2")))

NAKRULEN_AVX2 inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
NAKRULEN_AVX2 inline void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Each 16-bit lane times the matching lane of factor (both at most 255), / 255 rounded down:
// (p * 0x8081) >> 23.
NAKRULEN_AVX2 inline __m256i MulDiv255(__m256i x, __m256i factor) {
  const __m256i product = _mm256_mullo_epi16(x, factor);
  return _mm256_srli_epi16(
      _mm256_mulhi_epu16(product, _mm256_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

// Each pixel's alpha in its four 16-bit lanes.
NAKRULEN_AVX2 inline __m256i SpreadAlpha(__m256i widened) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(widened, 0xFF), 0xFF);
}

// Eight prepared texels over eight pixels (see the SSE2 set's Blend4).
NAKRULEN_AVX2 inline __m256i Blend8(__m256i pixels, __m256i source) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i low = MulDiv255(_mm256_unpacklo_epi8(pixels, zero),
                                _mm256_sub_epi16(full, SpreadAlpha(_mm256_unpacklo_epi8(source, zero))));
  const __m256i high = MulDiv255(_mm256_unpackhi_epi8(pixels, zero),
                                 _mm256_sub_epi16(full, SpreadAlpha(_mm256_unpackhi_epi8(source, zero))));
  return _mm256_add_epi8(_mm256_packus_epi16(low, high), source);
}

NAKRULEN_AVX2 inline __m256i Add8(__m256i pixels, __m256i source) {
  return _mm256_adds_epu8(pixels, _mm256_and_si256(source, _mm256_set1_epi32(0x00FFFFFF)));
}

// Times the colour's channels, then (blending) the colour channels times the alpha so found.
NAKRULEN_AVX2 inline __m256i PrepareWidened(__m256i texels, __m256i factors, bool blends) {
  __m256i coloured = MulDiv255(texels, factors);
  if (blends) {
    const __m256i colourLanes = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
    const __m256i alphaLanes = _mm256_set1_epi64x(0x00FF000000000000ll);
    coloured = MulDiv255(coloured, _mm256_or_si256(_mm256_and_si256(SpreadAlpha(coloured), colourLanes),
                                                   alphaLanes));
  }
  return coloured;
}

NAKRULEN_AVX2 void FillRow(uint32_t* to, int n, uint32_t pixel) {
  int i = 0;
  const __m256i pixels = _mm256_set1_epi32(static_cast<int>(pixel));
  for (; i + 8 <= n; i += 8) Store(to + i, pixels);
  sse2::kRows.fill(to + i, n - i, pixel);
}

NAKRULEN_AVX2 void PrepareRow(uint32_t* to, const uint32_t* from, int n, uint32_t color,
                              SDL_BlendMode mode) {
  const int16_t r = static_cast<int16_t>((color >> 16) & 0xFF), g = static_cast<int16_t>((color >> 8) & 0xFF),
                b = static_cast<int16_t>(color & 0xFF), a = static_cast<int16_t>(color >> 24);
  // The colour's channels in the lanes of four pixels (blue, green, red, alpha each).
  const __m256i factors = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
  const __m256i zero = _mm256_setzero_si256();
  const bool blends = mode != SDL_BLENDMODE_NONE;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i texels = Load(from + i);
    const __m256i low = PrepareWidened(_mm256_unpacklo_epi8(texels, zero), factors, blends);
    const __m256i high = PrepareWidened(_mm256_unpackhi_epi8(texels, zero), factors, blends);
    Store(to + i, _mm256_packus_epi16(low, high));
  }
  sse2::kRows.prepare(to + i, from + i, n - i, color, mode);
}

NAKRULEN_AVX2 void BlendRow(uint32_t* to, const uint32_t* from, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(to + i, Blend8(Load(to + i), Load(from + i)));
  sse2::kRows.blend(to + i, from + i, n - i);
}

NAKRULEN_AVX2 void BlendFillRow(uint32_t* to, int n, uint32_t source) {
  const uint32_t alpha = source >> 24;
  if (alpha == 0) return;
  if (alpha == 255) {
    FillRow(to, n, source);
    return;
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i added = _mm256_set1_epi32(static_cast<int>(source));
  const __m256i inverse = _mm256_set1_epi16(static_cast<int16_t>(255 - alpha));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i pixels = Load(to + i);
    const __m256i low = MulDiv255(_mm256_unpacklo_epi8(pixels, zero), inverse);
    const __m256i high = MulDiv255(_mm256_unpackhi_epi8(pixels, zero), inverse);
    Store(to + i, _mm256_add_epi8(_mm256_packus_epi16(low, high), added));
  }
  sse2::kRows.blendFill(to + i, n - i, source);
}

NAKRULEN_AVX2 void AddRow(uint32_t* to, const uint32_t* from, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(to + i, Add8(Load(to + i), Load(from + i)));
  sse2::kRows.add(to + i, from + i, n - i);
}

NAKRULEN_AVX2 void AddFillRow(uint32_t* to, int n, uint32_t source) {
  if ((source & 0xFFFFFFu) == 0) return;
  const __m256i added = _mm256_set1_epi32(static_cast<int>(source));
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(to + i, Add8(Load(to + i), added));
  sse2::kRows.addFill(to + i, n - i, source);
}

NAKRULEN_AVX2 void CopyOpaqueRow(uint32_t* to, const uint32_t* from, int n) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i source = Load(from + i);
    const __m256i transparent = _mm256_cmpeq_epi32(_mm256_and_si256(source, alphaMask), zero);
    Store(to + i, _mm256_blendv_epi8(source, Load(to + i), transparent));
  }
  sse2::kRows.copyOpaque(to + i, from + i, n - i);
}

NAKRULEN_AVX2 void OpaqueBits(const uint32_t* from, int n, uint64_t* bits) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  for (int word = 0; word * 64 < n; ++word) bits[word] = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i transparent = _mm256_cmpeq_epi32(_mm256_and_si256(Load(from + i), alphaMask), zero);
    bits[i / 64] |= static_cast<uint64_t>(~_mm256_movemask_ps(_mm256_castsi256_ps(transparent)) & 0xFF)
                    << (i % 64);
  }
  for (; i < n; ++i) {
    if ((from[i] >> 24) != 0) bits[i / 64] |= uint64_t{1} << (i % 64);
  }
}

// Eight texels at a time, their places worked out side by side and gathered.
NAKRULEN_AVX2 void StepTexels(const TexelSteps16& s, int n, uint32_t* to) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i x = _mm256_add_epi32(_mm256_set1_epi32(s.x), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.dx)));
  __m256i y = _mm256_add_epi32(_mm256_set1_epi32(s.y), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.dy)));
  const __m256i stepX = _mm256_set1_epi32(s.dx * 8), stepY = _mm256_set1_epi32(s.dy * 8);
  const __m256i zero = _mm256_setzero_si256(), lastX = _mm256_set1_epi32(s.lastX),
                lastY = _mm256_set1_epi32(s.lastY), width = _mm256_set1_epi32(s.width);
  const int* texels = reinterpret_cast<const int*>(s.texels);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(x, 16), zero), lastX);
    const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(y, 16), zero), lastY);
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(ty, width), tx);
    Store(to + i, _mm256_i32gather_epi32(texels, at, 4));
    x = _mm256_add_epi32(x, stepX);
    y = _mm256_add_epi32(y, stepY);
  }
  if (i < n) {
    TexelSteps16 rest = s;
    rest.x = s.x + i * s.dx;
    rest.y = s.y + i * s.dy;
    plain::StepTexels(rest, n - i, to + i);
  }
}

#undef NAKRULEN_AVX2

const PixelRowFunctions kRows = {"AVX2", FillRow,    PrepareRow,    BlendRow,   BlendFillRow,
                                 AddRow, AddFillRow, CopyOpaqueRow, OpaqueBits, StepTexels};

}  // namespace
#endif

const PixelRowFunctions* Rows() {
#if defined(NAKRULEN_AVX2_ROWS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return &kRows;
#endif
  return nullptr;
}

}  // namespace platform::sdl::avx2
