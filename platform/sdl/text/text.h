// SPDX-License-Identifier: MIT
// Text support shared by the SDL platform's services: Shift-JIS to UTF-8 where a font, a
// message box or a window title needs Unicode, and the font files to draw it with.
// SjisToUtf8 is the same everywhere (text/sjis_to_utf8.cpp); the font lookup and the codes
// the C library lacks are the target's own (desktop/, web/).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::sdl {

// Shift-JIS (code page 932) to UTF-8; invalid bytes become U+FFFD.
std::string SjisToUtf8(const char* text);
// A code of CP932 (one byte, or lead byte << 8 | trail byte) that the C library's converter
// lacks or reads otherwise, and the character it stands for.
struct Cp932Gap {
  uint16_t code;
  char32_t codePoint;
};
// Those codes in ascending order: none on the desktop, where glibc knows all of CP932; on
// the web a table made at build time from what Emscripten's C library lacks.
std::span<const Cp932Gap> Cp932Gaps();
// A font file for a face, found through fontconfig: the face itself when installed, else
// an installed Japanese gothic of the same spacing (monospace, or proportional), else any
// font covering Japanese. Empty when no Japanese font is installed. faceUtf8 may be empty.
// On the web: the bundled IPAGothic for every face.
std::string FindJapaneseFont(const std::string& faceUtf8, bool proportional);
// The file of an installed outline font of any language (sans-serif first); empty when there
// is none.
std::string FindAnyFont();

}  // namespace platform::sdl
