// SPDX-License-Identifier: MIT
// Fonts: described fonts in a small handle table, and text fonts over SDL_ttf with a
// Japanese font found through fontconfig, sized so that a line is as tall as the cell the
// description asks for. Rendered strings are kept as textures in a small cache (and for the
// software devices, which draw them themselves, as the surfaces they came from), so a text
// drawn every frame is rasterised once.
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <string>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/text/messages.h"
#include "platform/sdl/text/text.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

std::map<FontHandle, FontDescription>& DescribedFonts() {
  static std::map<FontHandle, FontDescription> fonts;
  return fonts;
}
FontHandle nextFontHandle = 1;

void WarnNoFont() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  TellUser("no Japanese font found; install fonts-ipafont-gothic");
}

// The font file for a face (fontconfig is asked once per face).
std::string FontFileFor(const std::string& faceUtf8) {
  static std::map<std::string, std::string> files;
  auto found = files.find(faceUtf8);
  if (found != files.end()) return found->second;
  std::string file = FindJapaneseFont(faceUtf8, false);
  files.emplace(faceUtf8, file);
  return file;
}

// Opens the font at the point size whose line height (ascent + descent) is the cell
// height, or the nearest to it.
TTF_Font* OpenForCell(const std::string& file, int cell) {
  TTF_Font* font = TTF_OpenFont(file.c_str(), cell);
  if (font == nullptr) return nullptr;
  int best = cell;
  int bestDifference = std::abs(TTF_FontHeight(font) - cell);
  int low = 1, high = cell * 2;
  while (low <= high && bestDifference != 0) {
    const int size = (low + high) / 2;
    if (TTF_SetFontSize(font, size) != 0) break;
    const int height = TTF_FontHeight(font);
    const int difference = std::abs(height - cell);
    if (difference < bestDifference || (difference == bestDifference && height < cell)) {
      best = size;
      bestDifference = difference;
    }
    if (height < cell) {
      low = size + 1;
    } else if (height > cell) {
      high = size - 1;
    } else {
      break;
    }
  }
  TTF_SetFontSize(font, best);
  return font;
}

class SdlFont final : public Font, public DeviceResource {
 public:
  SdlFont(SdlDevice* device, TTF_Font* font) : device_(device), font_(font) {
    device_->AddResource(this);
  }

  int32_t DrawText(const char* text, int32_t count, const Rect& rect, uint32_t,
                   uint32_t color) override {
    if (device_ == nullptr || !device_->usable() || font_ == nullptr || text == nullptr) return 0;
    const size_t length = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
    if (length == 0) return 0;
    const Entry* entry = Rendered(std::string(text, length), color & 0xFFFFFFu);
    if (entry == nullptr) return 0;
    // Drawn from the rectangle's top-left corner, never clipped to it.
    device_->DrawImage(entry->texture, entry->image, rect.left, rect.top,
                       static_cast<uint8_t>(color >> 24));
    return entry->height;
  }

  void Release() override {
    if (device_ != nullptr) device_->RemoveResource(this);
    delete this;
  }

  void DropSdlObjects() override {
    for (Entry& entry : cache_) Free(entry);
    cache_.clear();
  }
  void RecreateSdlObjects() override {}
  void OnDeviceGone() override { device_ = nullptr; }

 private:
  struct Entry {
    std::string text;  // Shift-JIS
    uint32_t rgb;
    SDL_Texture* texture;
    SDL_Surface* image;  // the software devices'; null for the accelerated one
    int width, height;
  };
  static constexpr size_t CacheSize = 64;

  static void Free(Entry& entry) {
    SDL_DestroyTexture(entry.texture);
    if (entry.image != nullptr) SDL_FreeSurface(entry.image);
  }

  ~SdlFont() override {
    DropSdlObjects();
    if (font_ != nullptr) TTF_CloseFont(font_);
  }

  const Entry* Rendered(const std::string& text, uint32_t rgb) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (it->rgb == rgb && it->text == text) {
        cache_.splice(cache_.begin(), cache_, it);  // most recently used first
        return &cache_.front();
      }
    }
    const std::string utf8 = SjisToUtf8(text.c_str());
    if (utf8.empty()) return nullptr;
    const SDL_Color ink{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                        static_cast<uint8_t>(rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), ink);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(device_->renderer(), surface);
    const int width = surface->w, height = surface->h;
    SDL_Surface* image = nullptr;
    if (device_->software() && texture != nullptr) {
      image = surface;  // drawn as SDL's software renderer draws its texture, a copy of it
      SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    } else {
      SDL_FreeSurface(surface);
    }
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (cache_.size() >= CacheSize) {
      device_->ReleasingImage();  // the frame may still draw the text that goes
      Free(cache_.back());
      cache_.pop_back();
    }
    cache_.push_front(Entry{text, rgb, texture, image, width, height});
    return &cache_.front();
  }

  SdlDevice* device_;
  TTF_Font* font_;
  std::list<Entry> cache_;
};

}  // namespace

FontHandle CreateGdiFont(const FontDescription& description) {
  const FontHandle handle = nextFontHandle++;
  DescribedFonts()[handle] = description;
  return handle;
}

void DeleteGdiFont(FontHandle font) { DescribedFonts().erase(font); }

Result CreateFont(Device* device, FontHandle handle, Font** out) {
  if (out == nullptr) return InvalidCall;
  *out = nullptr;
  SdlDevice* ours = dynamic_cast<SdlDevice*>(device);
  const auto described = DescribedFonts().find(handle);
  if (ours == nullptr || described == DescribedFonts().end()) return InvalidCall;
  const FontDescription& description = described->second;  // copied from here on

  TTF_Font* font = nullptr;
  if (TTF_WasInit() != 0 || TTF_Init() == 0) {
    char face[sizeof description.faceName + 1] = {};
    std::memcpy(face, description.faceName, sizeof description.faceName);
    const std::string file = FontFileFor(SjisToUtf8(face));
    // A negative height names the character height, 0 a default size.
    int cell = description.height > 0 ? description.height
                                      : (description.height < 0 ? -description.height : 16);
    if (cell > 512) cell = 512;
    if (!file.empty()) font = OpenForCell(file, cell);
  }
  if (font == nullptr) {
    WarnNoFont();  // the font is made all the same and draws nothing
  } else {
    int style = TTF_STYLE_NORMAL;
    if (description.weight >= 600) style |= TTF_STYLE_BOLD;
    if (description.italic) style |= TTF_STYLE_ITALIC;
    if (description.underline) style |= TTF_STYLE_UNDERLINE;
    if (description.strikeOut) style |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(font, style);
  }
  *out = new SdlFont(ours, font);
  return Ok;
}

}  // namespace platform::sdl
