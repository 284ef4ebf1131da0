// The memory platform's clock, cursor and message boxes.
#include "platform/memory/memory_platform.h"

namespace platform::memory {

// ---- Clock -------------------------------------------------------------------------------

uint32_t MemoryPlatform::TimeMs() {
  // The call goes through the log like any other, but its result is dropped because a time value
  // cannot report a failure.
  Result ignored = Ok;
  Enter(ignored, "TimeMs");
  return now_;
}

void MemoryPlatform::Sleep(uint32_t milliseconds) {
  Result failure = Ok;
  // On an injected failure the clock stays where it was. Otherwise it jumps by the full amount at
  // once, with no real waiting.
  if (Enter(failure, "Sleep %u", milliseconds)) return;
  now_ += milliseconds;
}

std::time_t MemoryPlatform::CalendarTime() {
  Result ignored = Ok;
  Enter(ignored, "CalendarTime");
  return calendar_;
}

// ---- Cursor and message boxes ------------------------------------------------------------

int32_t MemoryPlatform::ShowCursor(bool show) {
  Result ignored = Ok;
  Enter(ignored, "ShowCursor %d", show ? 1 : 0);
  // The counter moves even when a failure was injected, and the new value is returned: hiding from
  // 0 gives -1.
  cursorCount_ += show ? 1 : -1;
  return cursorCount_;
}

void MemoryPlatform::ClipCursor(const Rect* rect) {
  Result failure = Ok;
  // A null rect lifts the clipping and has its own log form, since there are no edges to print.
  const bool failed =
      rect ? Enter(failure, "ClipCursor %d %d %d %d", rect->left, rect->top, rect->right,
                   rect->bottom)
           : Enter(failure, "ClipCursor none");
  if (failed) return;
  if (rect)
    clip_ = *rect;
  else
    clip_.reset();
}

Point MemoryPlatform::GetCursorPos() {
  Result ignored = Ok;
  Enter(ignored, "GetCursorPos");
  return cursor_;
}

void MemoryPlatform::MessageBox(const char* text, const char* caption) {
  Result failure = Ok;
  // A null caption is logged as a bare null, so it stays distinct from an empty one. The record
  // keeps the same distinction in its flag.
  const bool failed = caption ? Enter(failure, "MessageBox \"%s\" \"%s\"", Quoted(text).c_str(),
                                      caption)
                              : Enter(failure, "MessageBox \"%s\" null", Quoted(text).c_str());
  if (failed) return;
  boxes_.push_back(MessageBoxRecord{Quoted(text), caption != nullptr, Quoted(caption)});
}

}  // namespace platform::memory
