// SPDX-License-Identifier: MIT
// The text services in the browser: the font bundled with the page (IPAGothic cut down to the
// game's characters, tools/web/make_font.py; its licence beside it) for every face, Japanese
// or not. The CP932 codes Emscripten's C library
// lacks come from a table generated at build time (tools/web/cp932_gaps.py).
#include <sys/stat.h>

#include <string>

#include "platform/sdl/text/text.h"

namespace platform::sdl {

namespace {
constexpr char kBundledFont[] = "/fonts/nakrulen-gothic.ttf";
}  // namespace

std::string FindJapaneseFont(const std::string&, bool) {
  struct stat info {};
  return stat(kBundledFont, &info) == 0 ? kBundledFont : "";
}

std::string FindAnyFont() { return FindJapaneseFont({}, false); }

}  // namespace platform::sdl
