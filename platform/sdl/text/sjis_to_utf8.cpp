// SPDX-License-Identifier: MIT
// Shift-JIS (code page 932) to UTF-8 through the C library's iconv, with the codes its
// converter lacks or reads otherwise taken from Cp932Gaps().
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sdl/text/text.h"

namespace platform::sdl {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The first byte of a two-byte character of CP932.
bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Converts bytes with the converter; an invalid or incomplete sequence costs one byte, which
// becomes U+FFFD. Without a converter ASCII stays readable, and any other byte is a '?'.
void Convert(iconv_t cd, const char* text, size_t length, std::string& out) {
  if (cd == kNoConverter) {
    for (size_t i = 0; i < length; ++i)
      out += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
    return;
  }
  char* in = const_cast<char*>(text);
  size_t inLeft = length;
  char chunk[256];
  while (inLeft > 0) {
    char* outPtr = chunk;
    size_t outLeft = sizeof chunk;
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(chunk, sizeof chunk - outLeft);
    if (result == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      out += kReplacement;
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

const Cp932Gap* FindGap(std::span<const Cp932Gap> gaps, uint16_t code) {
  const auto found = std::lower_bound(gaps.begin(), gaps.end(), code,
                                      [](const Cp932Gap& gap, uint16_t c) { return gap.code < c; });
  return found != gaps.end() && found->code == code ? &*found : nullptr;
}

}  // namespace

std::string SjisToUtf8(const char* text) {
  std::string out;
  if (text == nullptr || *text == '\0') return out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == kNoConverter) cd = iconv_open("UTF-8", "SHIFT_JIS");
  // The converter takes every run of characters between two gaps at once.
  const std::span<const Cp932Gap> gaps = Cp932Gaps();
  const char* run = text;
  const char* p = text;
  while (!gaps.empty() && *p != '\0') {
    const auto lead = static_cast<unsigned char>(p[0]);
    const bool twoBytes = IsLeadByte(lead) && p[1] != '\0';
    const uint16_t code =
        twoBytes ? static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(p[1])) : lead;
    const char* next = p + (twoBytes ? 2 : 1);
    if (const Cp932Gap* gap = FindGap(gaps, code)) {
      Convert(cd, run, static_cast<size_t>(p - run), out);
      AppendUtf8(out, gap->codePoint);
      run = next;
    }
    p = next;
  }
  Convert(cd, run, std::strlen(run), out);
  if (cd != kNoConverter) iconv_close(cd);
  return out;
}

}  // namespace platform::sdl
