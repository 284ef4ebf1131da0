// SPDX-License-Identifier: MIT
// Which rows of a picture have changed since it was last shown, so that a present sends only
// those: marked while the frame is drawn, taken by the present, cleared once it is shown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::sdl {

class ChangedRows {
 public:
  // A picture of so many rows, every one of them changed.
  void Reset(int rows) {
    changed_.assign(static_cast<size_t>(std::max(rows, 0)), 1);
    count_ = static_cast<int>(changed_.size());
  }
  int rows() const { return static_cast<int>(changed_.size()); }

  void Mark(int row) {
    uint8_t& changed = changed_[static_cast<size_t>(row)];
    count_ += changed == 0;
    changed = 1;
  }
  void MarkAll() { Reset(rows()); }
  void Clear() {
    std::fill(changed_.begin(), changed_.end(), 0);
    count_ = 0;
  }

  bool Changed(int row) const { return changed_[static_cast<size_t>(row)] != 0; }
  bool Any() const { return count_ > 0; }
  bool All() const { return count_ == rows(); }

  // Calls visit(first, end) for the runs of changed rows, top to bottom; runs fewer than `gap`
  // unchanged rows apart are sent as one (a row or two more costs less than one more update).
  template <typename Visit>
  void ForEachRun(Visit&& visit, int gap = 1) const {
    const int n = rows();
    int row = 0;
    while (row < n) {
      while (row < n && !Changed(row)) ++row;
      if (row == n) return;
      const int first = row;
      int end = row;
      while (row < n) {
        while (row < n && Changed(row)) ++row;
        end = row;
        int next = row;
        while (next < n && next - end < gap && !Changed(next)) ++next;
        if (next == n || next - end >= gap) break;
        row = next;
      }
      visit(first, end);
      row = end;
    }
  }

 private:
  std::vector<uint8_t> changed_;
  int count_ = 0;
};

}  // namespace platform::sdl
