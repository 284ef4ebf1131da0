// The real platform over SDL2, SDL2_ttf, fontconfig and iconv. Only files in platform/sdl
// include SDL headers; this header does not, so the program's main and the tools can use it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::sdl {

// How the picture is shown larger than 640 x 480 (full screen, or a window made larger).
struct DisplayOptions {
  bool integerScale = false;  // whole-number enlargements only, with wider black borders
};

// SDL started, with every service of the game over it: window, dialog, clock, cursor,
// message boxes, COM and every factory. Create it once in main, install its Services(), and
// destroy it after WinMain returns.
class SdlPlatform {
 public:
  virtual ~SdlPlatform() = default;
  virtual Platform Services() = 0;
};
std::unique_ptr<SdlPlatform> CreatePlatform(const DisplayOptions& options = {});

// ---- Graphics (platform/sdl graphics files) -----------------------------------------
// A Direct3D object whose devices draw into a 640 x 480 target. With a window handle
// from this platform the target is presented into the window, as large as fits with its
// shape kept, black around it; the offscreen variant has no window at all and draws with
// SDL's software renderer (pixel tests, the replay tool's screenshots, the benchmark).
gfx::Direct3D* CreateDirect3D();
gfx::Direct3D* CreateOffscreenDirect3D();
Result CreateTextureFromFile(gfx::Device* device, const char* fileName, uint32_t colorKey,
                             gfx::Texture** texture);
Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite);
FontHandle CreateGdiFont(const gfx::FontDescription& description);
void DeleteGdiFont(FontHandle font);
Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out);
// The back buffer of a device as 640 x 480 pixels 0xAARRGGBB, row by row from the top.
bool ReadBackBuffer(gfx::Device* device, std::vector<uint32_t>& pixels);
// Called by the event pump when SDL reports that render targets or the device were reset.
void NotifyRenderReset();

// ---- Input and sound (platform/sdl input and audio files) ---------------------------
Result CreateDirectInput(input::DirectInput** out);
Result CreateSoundDevice(sound::Device** out);

// ---- Text -----------------------------------------------------------------------------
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
