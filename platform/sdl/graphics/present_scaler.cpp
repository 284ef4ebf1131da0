#include "platform/sdl/graphics/present_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {

namespace {

// a + (b - a) * weight / 256 for each channel: two channels at a time in 16-bit lanes.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
  const uint32_t alphaGreen = ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight;
  return (redBlue & 0x00FF00FFu) | (alphaGreen & 0xFF00FF00u);
}

#if defined(__SSE2__)
// The picture goes to the window and is not read again: written around the cache, so that
// writing it costs no reading of what was there. Rows start on any pixel, so the first few
// pixels (up to a 16-byte boundary) are written the ordinary way.
int UnalignedHead(const uint32_t* to, int n) {
  const int misaligned = static_cast<int>((reinterpret_cast<uintptr_t>(to) / 4) % 4);
  return std::min(n, misaligned == 0 ? 0 : 4 - misaligned);
}
#endif

void CopyRow(const uint32_t* from, uint32_t* to, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (const int head = UnalignedHead(to, n); i < head; ++i) to[i] = from[i];
  for (; i + 4 <= n; i += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
#endif
  for (; i < n; ++i) to[i] = from[i];
}

// A whole row of Mix with one weight.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* to, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (const int head = UnalignedHead(to, n); i < head; ++i) to[i] = Mix(a[i], b[i], weight);
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
  const __m128i take = _mm_set1_epi16(static_cast<int16_t>(weight));
  for (; i + 4 <= n; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    // Each product at most 255 * 256 and their sum too: unsigned 16-bit lanes hold them.
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), keep),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), take)), 8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), keep),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), take)), 8);
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < n; ++i) to[i] = Mix(a[i], b[i], weight);
}

}  // namespace

void PresentScaler::BuildTaps(std::vector<Tap>& taps, int sourceSize, int wholeScale, int size) {
  // Positions in the whole-number enlargement, whose pixel i shows source pixel i / scale;
  // each output pixel samples it bilinearly at its centre.
  const int enlarged = sourceSize * wholeScale;
  const double step = static_cast<double>(enlarged) / size;
  taps.resize(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(enlarged - 1));
    const int left = static_cast<int>(at);
    const int right = std::min(left + 1, enlarged - 1);
    Tap tap{left / wholeScale, right / wholeScale,
            static_cast<uint32_t>(std::lround((at - left) * 256.0))};
    if (tap.weight == 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
    if (tap.first == tap.second) tap.weight = 0;
    taps[static_cast<size_t>(i)] = tap;
  }
}

void PresentScaler::ScaleRow(const uint32_t* from, uint32_t* to) const {
  const int n = static_cast<int>(columns_.size());
  const Tap* tap = columns_.data();
  int x = 0;
  if (!columnsMix_) {  // a whole-number enlargement across: each pixel repeated
    for (; x < n; ++x) to[x] = from[tap[x].first];
    return;
  }
#if defined(__SSE2__)
  // Four output pixels at a time: their two source pixels each fetched one by one, mixed
  // together (a pixel between two of the same source pixel keeps 256 / 256 of it).
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const uint16_t* keep = columnKeep_.data();
  for (; x + 4 <= n; x += 4, tap += 4, keep += 16) {
    const __m128i first = _mm_set_epi32(static_cast<int>(from[tap[3].first]), static_cast<int>(from[tap[2].first]),
                                        static_cast<int>(from[tap[1].first]), static_cast<int>(from[tap[0].first]));
    const __m128i second = _mm_set_epi32(static_cast<int>(from[tap[3].second]), static_cast<int>(from[tap[2].second]),
                                         static_cast<int>(from[tap[1].second]), static_cast<int>(from[tap[0].second]));
    const __m128i keepLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep));
    const __m128i keepHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + 8));
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(first, zero), keepLow),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(second, zero), _mm_sub_epi16(full, keepLow))), 8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(first, zero), keepHigh),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(second, zero), _mm_sub_epi16(full, keepHigh))), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < n; ++x, ++tap) {
    to[x] = tap->weight == 0 ? from[tap->first] : Mix(from[tap->first], from[tap->second], tap->weight);
  }
}

void PresentScaler::Fit(const PresentLayout& layout) {
  if (layout == built_) return;
  BuildTaps(columns_, layout.sourceWidth, layout.wholeScale, layout.width);
  columnKeep_.clear();
  columnsMix_ = false;
  for (const Tap& tap : columns_) {
    columnKeep_.insert(columnKeep_.end(), 4, static_cast<uint16_t>(256 - tap.weight));
    columnsMix_ = columnsMix_ || tap.weight != 0;
  }
  BuildTaps(rows_, layout.sourceHeight, layout.wholeScale, layout.height);
  upper_.resize(static_cast<size_t>(layout.width));
  lower_.resize(static_cast<size_t>(layout.width));
  built_ = layout;
}

void PresentScaler::ScaleOutputRow(const uint32_t* from, int fromPitch, uint32_t* to, int toPitch,
                                   int y) {
  const Tap& tap = rows_[static_cast<size_t>(y)];
  // The source rows scaled across: each at most once a frame, since the rows go down.
  if (upperRow_ != tap.first) {
    if (lowerRow_ == tap.first) {
      std::swap(upper_, lower_);
      std::swap(upperRow_, lowerRow_);
    } else {
      ScaleRow(from + static_cast<size_t>(tap.first) * fromPitch, upper_.data());
      upperRow_ = tap.first;
    }
  }
  const int width = built_.width;
  uint32_t* out = to + static_cast<size_t>(y) * toPitch;
  if (tap.weight == 0) {
    CopyRow(upper_.data(), out, width);
    return;
  }
  if (lowerRow_ != tap.second) {
    ScaleRow(from + static_cast<size_t>(tap.second) * fromPitch, lower_.data());
    lowerRow_ = tap.second;
  }
  MixRows(upper_.data(), lower_.data(), tap.weight, out, width);
}

namespace {

bool Usable(const PresentLayout& layout) {
  return layout.width > 0 && layout.height > 0 && layout.wholeScale > 0 &&
         layout.sourceWidth > 0 && layout.sourceHeight > 0;
}

}  // namespace

void PresentScaler::Scale(const uint32_t* from, int fromPitch, uint32_t* to, int toPitch,
                          const PresentLayout& layout) {
  if (!Usable(layout)) return;
  Fit(layout);
  upperRow_ = lowerRow_ = -1;  // a new frame
  for (int y = 0; y < layout.height; ++y) ScaleOutputRow(from, fromPitch, to, toPitch, y);
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are in place before SDL hands the surface on
#endif
}

void PresentScaler::Scale(const uint32_t* from, int fromPitch, uint32_t* to, int toPitch,
                          const PresentLayout& layout, const ChangedRows& changed,
                          ChangedRows& scaled) {
  scaled.Reset(Usable(layout) ? layout.height : 0);
  scaled.Clear();
  if (!Usable(layout) || changed.rows() < layout.sourceHeight) return;
  Fit(layout);
  upperRow_ = lowerRow_ = -1;  // a new frame
  for (int y = 0; y < layout.height; ++y) {
    const Tap& tap = rows_[static_cast<size_t>(y)];
    if (!changed.Changed(tap.first) && (tap.weight == 0 || !changed.Changed(tap.second))) continue;
    ScaleOutputRow(from, fromPitch, to, toPitch, y);
    scaled.Mark(y);
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace platform::sdl
