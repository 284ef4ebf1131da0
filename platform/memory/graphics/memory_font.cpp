/*
 * Turns a text call into a TextDraw in the frame's shared draw list, next to the device's quads,
 * and answers with the font's height without measuring anything.
 */
#include "platform/memory/graphics/memory_font.h"

#include <cstring>

#include "platform/memory/graphics/memory_graphics.h"

namespace platform::memory {

int32_t MemoryFont::DrawText(const char* text, int32_t count, const Rect& rect, uint32_t format,
                             uint32_t color) {
  // A negative count means up to the NUL. Otherwise at most count bytes are read, so the text
  // needs no NUL within them: "ABC" with 2 gives 2.
  const size_t length = text == nullptr ? 0
                        : count < 0       ? std::strlen(text)
                                          : strnlen(text, static_cast<size_t>(count));
  Result failure = Ok;
  if (Enter(failure, "DrawText %d %d %d 0x%x 0x%x \"%.*s\"", description_.height, rect.left,
            rect.top, color, format, static_cast<int>(length), text ? text : ""))
    return 0;
  if (device_->released()) log_->Error("DrawText with a font whose device was released");
  // This comes after Enter, so an empty text is still seen as a call.
  if (length == 0) return 0;
  if (log_->recording()) {
    DrawRecord& draw = graphics_->NextDraw();
    draw.kind = DrawKind::Text;
    TextDraw& record = draw.text;
    record.fontHeight = description_.height;
    record.left = rect.left;
    record.top = rect.top;
    record.color = color;
    record.format = format;
    record.text.assign(text, length);
  }
  return description_.height;
}

void MemoryFont::Release() { LogRelease(static_cast<long long>(from_)); }

}  // namespace platform::memory
