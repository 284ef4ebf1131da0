/*
 * Keeps scaled, coloured copies of texel rectangles so that a repeated draw need not scale again.
 * Find records a key at its first request and answers null; a later request for that key has Build
 * make the pixels, and those after it get them back. Room comes from the looks used longest ago,
 * which Drop empties. The caller's `now` must grow and start above 0, as 0 marks a free entry.
 */
#include "platform/sdl/graphics/prepared_looks.h"

#include "platform/sdl/graphics/texel_blocks.h"

namespace platform::sdl {

const PreparedLooks::Look* PreparedLooks::Find(const SdlTexture& texture, const SDL_Rect& source,
                                               int width, int height, uint32_t color,
                                               uint64_t now, uint64_t pinnedSince) {
  const int64_t size = static_cast<int64_t>(width) * height;
  if (size > largestLook_) return nullptr;
  Key key;
  key.texture = texture.serial();
  key.x = source.x;
  key.y = source.y;
  key.w = source.w;
  key.h = source.h;
  key.dw = width;
  key.dh = height;
  key.color = color;

  Entry* found = nullptr;
  Entry* oldest = &entries_[0];
  for (Entry& entry : entries_) {
    if (entry.lastUse != 0 && entry.key == key) {
      found = &entry;
      break;
    }
    // Free entries have lastUse 0, so they are taken before any used one.
    if (entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  if (found == nullptr) {
    // First sighting: remember it, draw it the ordinary way this time.
    if (oldest->lastUse >= pinnedSince && !oldest->look.pixels.empty()) return nullptr;
    Drop(*oldest);
    oldest->key = key;
    oldest->lastUse = now;
    return nullptr;
  }
  found->lastUse = now;
  if (!found->look.pixels.empty()) return &found->look;

  // Room for it: the looks used longest ago go first.
  while (pixels_ + size > PixelsBudget) {
    Entry* victim = nullptr;
    for (Entry& entry : entries_) {
      if (!entry.look.pixels.empty() && entry.lastUse < pinnedSince &&
          (victim == nullptr || entry.lastUse < victim->lastUse)) {
        victim = &entry;
      }
    }
    if (victim == nullptr) {
      if (pinnedSince != UINT64_MAX) return nullptr;  // only looks still to be drawn
      // Without pinning, no victim means that no look holds pixels, so one larger than the whole
      // budget is still built.
      break;
    }
    Drop(*victim);
  }
  Build(*found, texture, source, color);
  pixels_ += size;
  return &found->look;
}

void PreparedLooks::Drop(Entry& entry) {
  if (entry.look.pixels.empty()) return;
  ++changes_;
  pixels_ -= static_cast<int64_t>(entry.look.pixels.size());
  // Swapping with an empty vector gives the memory back, which clear() would not. Key and lastUse
  // stay, so the next request rebuilds the look at once.
  std::vector<uint32_t>().swap(entry.look.pixels);
  std::vector<uint64_t>().swap(entry.look.opaque);
}

void PreparedLooks::Build(Entry& entry, const SdlTexture& texture, const SDL_Rect& source,
                          uint32_t color) {
  ++changes_;
  texels_.resize(static_cast<size_t>(source.w) * source.h);
  PrepareBlock(texture, source, color, SDL_BLENDMODE_BLEND, texels_.data());
  Look& look = entry.look;
  look.pixels.assign(static_cast<size_t>(entry.key.dw) * entry.key.dh, 0);
  const Band whole{look.pixels.data(), entry.key.dw, entry.key.dw, 0, entry.key.dh};
  StretchBlock<SDL_BLENDMODE_NONE>(whole, texels_.data(), source.w, source.h, 0, 0,
                                   entry.key.dw, entry.key.dh, row_);
  look.binaryAlpha = BinaryAlpha(look.pixels);
  look.opaque.clear();
  if (look.binaryAlpha) look.opaque = OpaqueBitsOf(look.pixels.data(), entry.key.dw, entry.key.dh, look.opaqueWords);
}

void PreparedLooks::Clear() {
  ++changes_;
  for (Entry& entry : entries_) entry = Entry{};
  pixels_ = 0;
}

}  // namespace platform::sdl
