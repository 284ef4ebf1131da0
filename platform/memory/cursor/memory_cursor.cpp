/*
 * Logs each cursor call, then works on stored state. ShowCursor and GetCursorPos ignore a matching
 * failure rule, while ClipCursor then keeps the old clip.
 */
#include "platform/memory/cursor/memory_cursor.h"

namespace platform::memory {

int32_t MemoryCursor::ShowCursor(bool show) {
  Result ignored = Ok;
  log_.Enter(ignored, "ShowCursor %d", show ? 1 : 0);
  // From 0, a hide gives -1 and the next show returns to 0.
  count_ += show ? 1 : -1;
  return count_;
}

void MemoryCursor::ClipCursor(const Rect* rect) {
  Result failure = Ok;
  const bool failed =
      rect ? log_.Enter(failure, "ClipCursor %d %d %d %d", rect->left, rect->top, rect->right,
                        rect->bottom)
           : log_.Enter(failure, "ClipCursor none");
  if (failed) return;
  if (rect)
    clip_ = *rect;
  else
    clip_.reset();
}

Point MemoryCursor::GetCursorPos() {
  Result ignored = Ok;
  log_.Enter(ignored, "GetCursorPos");
  return position_;
}

}  // namespace platform::memory
