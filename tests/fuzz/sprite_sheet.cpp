// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes as the sprite sheet, loaded by the game's LoadTexture into
// texture slot 0 on a render device made the way the game makes it, on the memory platform
// (the BMP decoder, the colour key and the texture creation), then everything released.
// A load must either give a texture of exactly what the decoder reads from the file, with
// the colour key applied, or leave the slot empty and show the file name in a message box
// with an empty caption; never crash, read out of bounds or leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/state/shell_state.h"
#include "gfx/quad_renderer.h"
#include "gfx/render_device.h"
#include "platform/bmp.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr uint32_t kColorKey = 0xFF000000u;

// A folder of our own holding res/image.bmp, removed when the fuzzer ends.
const std::string& SheetPath() {
  static const testsupport::ScratchDir folder;
  static const std::string path = [] {
    if (!std::filesystem::create_directory(folder.path() / "res")) std::abort();
    return folder.File("res/image.bmp");
  }();
  return path;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = SheetPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  if (size > 0) Check(std::fwrite(data, 1, size, file) == size);
  Check(std::fclose(file) == 0);

  platform::memory::MemoryPlatform mem;
  mem.SetLogging(false);
  platform::Install(mem.Services());
  ResetAppState();
  for (TextureSlot& slot : textureSlots) slot = {};
  Check(CreateRenderDevice());

  LoadTexture(path.c_str(), 0);

  platform::Image expected;
  const bool decodes = platform::DecodeBmp(data, size, expected, platform::MaxLoadedPixels);
  Check(textureSlots[0].width == 256 && textureSlots[0].height == 256);
  if (decodes) {
    auto* texture = dynamic_cast<platform::memory::MemoryTexture*>(textureSlots[0].texture);
    Check(texture != nullptr && mem.dialogs.MessageBoxes().empty());
    Check(texture->width() == expected.width && texture->height() == expected.height);
    const auto& texels = texture->pixels();
    Check(texels.size() == expected.pixels.size());
    for (size_t i = 0; i < texels.size(); ++i)
      Check(texels[i] == (expected.pixels[i] == kColorKey ? 0u : expected.pixels[i]));
    // A frame with one quad sampled from the sheet.
    ClearFrame();
    if (BeginFrame()) {
      DrawQuadPacked(0, 0, 1, 1, 0, 0, 0xFFFFFFFFu, 0, 0, 256, 256, 0, 0);
      Check(mem.graphics.Draws().size() == 1 &&
            mem.graphics.Draws()[0].quad.texture == texture->id());
      EndFrame();
    }
    PresentFrame();
  } else {
    Check(textureSlots[0].texture == nullptr && mem.dialogs.MessageBoxes().size() == 1);
    const platform::memory::MessageBoxRecord& box = mem.dialogs.MessageBoxes()[0];
    Check(box.text == path && box.hasCaption && box.caption.empty());
  }

  ReleaseRenderDevice();
  Check(renderDevice == nullptr && textureSlots[0].texture == nullptr && mem.Errors().empty());
  platform::Uninstall();
  return 0;
}
