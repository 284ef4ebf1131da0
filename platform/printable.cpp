#include "platform/printable.h"

#include <cstdint>

namespace platform {

namespace {

// The length of the UTF-8 character at text[at] when it is a printable one: not a control
// character, not one that turns or hides the text around it (the marks of direction, the
// zero-width ones, the line and paragraph separators); else 0. Malformed UTF-8 is not.
size_t PrintableCharacterAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead < 0x7F ? 1 : 0;
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool wellFormed = code >= kLeast[length] && code <= 0x10FFFF &&
                          (code < 0xD800 || code > 0xDFFF);
  const bool hidden = code < 0xA0 || (code >= 0x200B && code <= 0x200F) ||
                      (code >= 0x2028 && code <= 0x202E) ||
                      (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF;
  return wellFormed && !hidden ? length : 0;
}

// Appends the printable form of text, at most `columns` of it; returns where it stopped.
size_t AppendPrintable(std::string_view text, size_t columns, std::string& shown) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  size_t used = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = PrintableCharacterAt(text, at);
    const size_t width = length > 0 ? 1 : 4;
    if (used + width > columns) break;
    used += width;
    if (length > 0) {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    const unsigned char byte = static_cast<unsigned char>(text[at++]);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
  }
  return at;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  AppendPrintable(text, SIZE_MAX, shown);
  return shown;
}

std::string Excerpt(std::string_view text, size_t columns) {
  std::string shown;
  if (AppendPrintable(text, columns, shown) < text.size()) shown += "...";
  return shown;
}

}  // namespace platform
