// The pixels of a row that later draws replace whatever lies beneath them, as spans
// [first, end), kept sorted and apart: a draw that would only draw there does not show.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::sdl {

class CoveredSpans {
 public:
  void Clear() { spans_.clear(); }

  // Every pixel of [x0, x1) is covered.
  bool Covers(int x0, int x1) const {
    for (const auto& [first, end] : spans_) {
      if (end > x0) return first <= x0 && end >= x1;
    }
    return false;
  }

  // Narrows [x0, x1) to the first and the last pixel of it that is not covered; false when
  // every one is.
  bool NarrowToUncovered(int& x0, int& x1) const {
    for (const auto& [first, end] : spans_) {
      if (end <= x0) continue;
      if (first >= x1) break;
      if (first <= x0) x0 = end;  // spans are apart: the pixel after one is not covered
      if (x0 >= x1) return false;
    }
    for (auto span = spans_.rbegin(); span != spans_.rend(); ++span) {
      if (span->first >= x1) continue;
      if (span->second < x1) break;
      x1 = std::min(x1, span->first);
      break;
    }
    return x0 < x1;
  }

  void Add(int x0, int x1) {
    if (x0 >= x1) return;
    // The first span that ends at or after x0 is the first that may join the new one.
    auto at = std::lower_bound(spans_.begin(), spans_.end(), x0,
                               [](const std::pair<int, int>& span, int x) { return span.second < x; });
    auto last = at;
    while (last != spans_.end() && last->first <= x1) {
      x0 = std::min(x0, last->first);
      x1 = std::max(x1, last->second);
      ++last;
    }
    at = spans_.erase(at, last);
    spans_.insert(at, {x0, x1});
  }

 private:
  std::vector<std::pair<int, int>> spans_;
};

}  // namespace platform::sdl
