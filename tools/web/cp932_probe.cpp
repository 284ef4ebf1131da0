// Prints what the C library's converter makes of every code of CP932, one line a code:
// "CODE UTF8" in hex (UTF8 empty when the code does not convert). Built for the web and run
// under Node at build time; cp932_gaps.py compares the lines with CP932 itself.
#include <cstdio>
#include <span>
#include <string>

#include "platform/sdl/sdl_platform.h"

namespace platform::sdl {
// The C library alone: no gaps filled in.
std::span<const Cp932Gap> Cp932Gaps() { return {}; }
}  // namespace platform::sdl

namespace {

void Probe(unsigned code) {
  char text[3] = {};
  if (code > 0xFF) {
    text[0] = static_cast<char>(code >> 8);
    text[1] = static_cast<char>(code & 0xFF);
  } else {
    text[0] = static_cast<char>(code);
  }
  const std::string utf8 = platform::sdl::SjisToUtf8(text);
  std::printf("%04X ", code);
  if (utf8.find("\xEF\xBF\xBD") == std::string::npos)
    for (unsigned char byte : utf8) std::printf("%02X", byte);
  std::printf("\n");
}

bool IsLeadByte(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

}  // namespace

int main() {
  for (unsigned byte = 0x01; byte <= 0xFF; ++byte)
    if (!IsLeadByte(byte) || byte > 0xFC) Probe(byte);
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) Probe(lead << 8 | trail);
  }
  return 0;
}
