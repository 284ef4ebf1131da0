/*
 * Forwards the graphics service's calls to the free factory functions of this namespace. The
 * object's own state matters only in Direct3DCreate, which picks windowed or offscreen devices by
 * it.
 */
#include "platform/sdl/graphics/sdl_graphics.h"

namespace platform::sdl {

gfx::Direct3D* SdlGraphics::Direct3DCreate(uint32_t sdkVersion) {
  if (sdkVersion != gfx::SdkVersion) return nullptr;
  return devices_ == Devices::Windowed ? CreateDirect3D(rendererVariable_)
                                       : CreateOffscreenDirect3D();
}

Result SdlGraphics::CreateTextureFromFile(gfx::Device* device, const char* fileName,
                                          uint32_t colorKey, gfx::Texture** texture) {
  // The sdl:: is needed: unqualified, the name would find this member and call itself without end.
  // The same holds for the forwarders below that share their factory's name.
  return sdl::CreateTextureFromFile(device, fileName, colorKey, texture);
}

Result SdlGraphics::CreateSprite(gfx::Device* device, gfx::Sprite** sprite) {
  return sdl::CreateSprite(device, sprite);
}

FontHandle SdlGraphics::CreateGdiFont(const gfx::FontDescription& description) {
  return sdl::CreateGdiFont(description);
}

void SdlGraphics::DeleteObject(FontHandle font) { DeleteGdiFont(font); }

Result SdlGraphics::CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) {
  return sdl::CreateFont(device, font, out);
}

}  // namespace platform::sdl
