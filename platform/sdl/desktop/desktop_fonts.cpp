// SPDX-License-Identifier: MIT
// What the desktop's libraries give the text code: font files found through fontconfig,
// and a C library (glibc) whose converter knows every code of CP932.
#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/sdl/text/text.h"

namespace platform::sdl {

namespace {

// The file of the best match for a pattern (which it takes), if that match covers Japanese
// or, with anyLanguage, if it is an outline font (SDL_ttf draws a text at any size with it).
std::string MatchFile(FcPattern* pattern, bool anyLanguage = false) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match != nullptr) {
    FcLangSet* langs = nullptr;
    FcChar8* path = nullptr;
    FcBool outline = FcFalse;
    const bool fits =
        anyLanguage
            ? FcPatternGetBool(match, FC_OUTLINE, 0, &outline) == FcResultMatch && outline
            : FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                  FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    if (fits && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::string MatchFamily(const char* family, int spacing) {
  FcPattern* pattern = FcPatternCreate();
  if (family != nullptr && *family != '\0')
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (spacing >= 0) FcPatternAddInteger(pattern, FC_SPACING, spacing);
  FcLangSet* ja = FcLangSetCreate();
  FcLangSetAdd(ja, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, ja);
  FcLangSetDestroy(ja);
  return MatchFile(pattern);
}

// A family name is taken only when the matched font really carries that family: fontconfig
// answers every request with some font.
bool HasFamily(const std::string& file, const char* family) {
  FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0,
                                       nullptr, nullptr);
  if (pattern == nullptr) return false;
  bool found = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) found = true;
  }
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

std::string FindJapaneseFont(const std::string& faceUtf8, bool proportional) {
  if (!FcInit()) return {};
  if (!faceUtf8.empty()) {
    std::string file = MatchFamily(faceUtf8.c_str(), -1);
    if (!file.empty() && HasFamily(file, faceUtf8.c_str())) return file;
  }
  const char* gothic = proportional ? "IPAPGothic" : "IPAGothic";
  std::string file = MatchFamily(gothic, -1);
  if (!file.empty() && HasFamily(file, gothic)) return file;
  file = MatchFamily("sans-serif", proportional ? FC_PROPORTIONAL : FC_MONO);
  if (!file.empty()) return file;
  return MatchFamily(nullptr, -1);
}

std::string FindAnyFont() {
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  return MatchFile(pattern, true);
}

std::span<const Cp932Gap> Cp932Gaps() { return {}; }

}  // namespace platform::sdl
