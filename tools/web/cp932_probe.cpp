// SPDX-License-Identifier: MIT
// Prints what SjisToUtf8 makes of every code of CP932, one line a code: "BYTES UTF8" in hex
// (UTF8 empty when the code does not convert). Built for the web and run under Node:
//   nakrulen-cp932-probe   the C library's converter alone, from which cp932_gaps.py makes
//                          the table of codes it lacks (at build time);
//   nakrulen-cp932-check   with that table, and then also every code next to the one after
//                          it, which cp932_gaps.py --check compares with CP932 (a test).
// The desktop build makes nakrulen-cp932-check too, of its own SjisToUtf8 (glibc's converter,
// no table), for the same test in its suite.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/text/text.h"

#ifdef NAKRULEN_CP932_LIBRARY_ONLY
namespace platform::sdl {
std::span<const Cp932Gap> Cp932Gaps() { return {}; }
}  // namespace platform::sdl
#endif

namespace {

std::string Bytes(unsigned code) {
  std::string text;
  if (code > 0xFF) text += static_cast<char>(code >> 8);
  text += static_cast<char>(code & 0xFF);
  return text;
}

void Probe(const std::string& text) {
  const std::string utf8 = platform::sdl::SjisToUtf8(text.c_str());
  for (unsigned char byte : text) std::printf("%02X", byte);
  std::printf(" ");
  if (utf8.find("\xEF\xBF\xBD") == std::string::npos)
    for (unsigned char byte : utf8) std::printf("%02X", byte);
  std::printf("\n");
}

bool IsLeadByte(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

}  // namespace

int main() {
  std::vector<unsigned> codes;
  for (unsigned byte = 0x01; byte <= 0xFF; ++byte)
    if (!IsLeadByte(byte) || byte > 0xFC) codes.push_back(byte);
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) codes.push_back(lead << 8 | trail);
  }
  for (unsigned code : codes) Probe(Bytes(code));
#ifndef NAKRULEN_CP932_LIBRARY_ONLY
  // Runs of the converter next to codes of the table, both ways round.
  for (size_t i = 0; i + 1 < codes.size(); ++i) Probe(Bytes(codes[i]) + Bytes(codes[i + 1]));
#endif
  return 0;
}
