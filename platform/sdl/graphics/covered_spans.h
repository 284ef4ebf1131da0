// SPDX-License-Identifier: MIT
// The pixels of a row that later draws replace whatever lies beneath them, a bit each: a draw
// that would only draw there does not show.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace platform::sdl {

class CoveredSpans {
 public:
  // A row of width pixels, none covered.
  void Reset(int width) {
    width_ = width;
    bits_.assign(static_cast<size_t>((width + 63) / 64), 0);
  }
  void Clear() { std::fill(bits_.begin(), bits_.end(), 0); }

  // Narrows [x0, x1) (within the row) to the first and the last pixel of it that is not
  // covered; false when every one is.
  bool NarrowToUncovered(int& x0, int& x1) const {
    int first = -1;
    for (int word = x0 / 64; word * 64 < x1; ++word) {
      const uint64_t open = ~bits_[static_cast<size_t>(word)] & Within(word, x0, x1);
      if (open != 0) {
        first = word * 64 + std::countr_zero(open);
        break;
      }
    }
    if (first < 0) return false;
    for (int word = (x1 - 1) / 64;; --word) {
      const uint64_t open = ~bits_[static_cast<size_t>(word)] & Within(word, x0, x1);
      if (open != 0) {
        x1 = word * 64 + 63 - std::countl_zero(open) + 1;
        break;
      }
    }
    x0 = first;
    return true;
  }
  bool CoversAll() const {
    int x0 = 0, x1 = width_;
    return x1 > 0 && !NarrowToUncovered(x0, x1);
  }

  // Every pixel of [x0, x1).
  void Add(int x0, int x1) {
    for (int word = x0 / 64; word * 64 < x1; ++word) bits_[static_cast<size_t>(word)] |= Within(word, x0, x1);
  }
  // The pixels [x0, x0 + n) whose bits are set at bits from bit `from` on.
  void Add(const uint64_t* bits, int from, int x0, int n) {
    for (int done = 0; done < n;) {
      const int at = x0 + done, count = std::min({n - done, 64 - at % 64, 64});
      const uint64_t taken = Take(bits, from + done, count);
      bits_[static_cast<size_t>(at / 64)] |= taken << (at % 64);
      done += count;
    }
  }

 private:
  // The bits of the word that lie in [x0, x1).
  static uint64_t Within(int word, int x0, int x1) {
    const int low = std::max(x0 - word * 64, 0), high = std::min(x1 - word * 64, 64);
    if (low >= high) return 0;
    const uint64_t upTo = high == 64 ? ~uint64_t{0} : (uint64_t{1} << high) - 1;
    return upTo & (~uint64_t{0} << low);
  }
  // count (1 to 64) bits from bit `at` on, the first of them the lowest.
  static uint64_t Take(const uint64_t* bits, int at, int count) {
    const int word = at / 64, shift = at % 64;
    uint64_t taken = bits[word] >> shift;
    if (shift != 0 && shift + count > 64) taken |= bits[word + 1] << (64 - shift);
    return count == 64 ? taken : taken & ((uint64_t{1} << count) - 1);
  }

  int width_ = 0;
  std::vector<uint64_t> bits_;
};

}  // namespace platform::sdl
