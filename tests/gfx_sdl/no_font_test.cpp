// SPDX-License-Identifier: MIT
// Without any Japanese font installed, text draws nothing and the game says so, once.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/gfx_sdl/sdl_fixture.h"

namespace gfxsdl {
namespace {

TEST(NoJapaneseFontTest, TextDrawsNothingAndOneLineSaysWhatToInstall) {
  // A fresh process, so that no font lookup has run yet when the empty configuration is set.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the start, with a scratch folder of its own; it
  // leaves by std::exit, which unwinds nothing, so it removes that folder itself.
  const testsupport::ScratchDir scratch;
  const std::string config =
      scratch.Write("no-fonts.conf", std::string("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
  const auto leave = [&scratch](int status) {
    std::filesystem::remove_all(scratch.path());
    std::exit(status);
  };
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        platform::sdl::SetProgramName("nakrulen");
        platform::gfx::Direct3D* d3d = platform::sdl::CreateOffscreenDirect3D();
        platform::gfx::Device* device = nullptr;
        platform::gfx::PresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        d3d->CreateDevice(0, platform::gfx::DeviceType::Reference, 0,
                          platform::gfx::create::SoftwareVertexProcessing, parameters, &device);
        platform::gfx::FontDescription description;
        description.height = 32;
        description.charSet = 128;
        std::strcpy(description.faceName, "Nakrulen Test Face");
        int drawn = 0;
        for (int i = 0; i < 2; ++i) {
          const platform::FontHandle handle = platform::sdl::CreateGdiFont(description);
          platform::gfx::Font* font = nullptr;
          if (platform::sdl::CreateFont(device, handle, &font) != 0 || font == nullptr) leave(3);
          device->BeginScene();
          drawn += font->DrawText("\x90\xf8", -1, platform::Rect{10, 10, 0, 0},
                                  platform::gfx::TextNoClip, 0xFFFFFFFFu);
          device->EndScene();
          font->Release();
          platform::sdl::DeleteGdiFont(handle);
        }
        std::vector<uint32_t> pixels;
        platform::sdl::ReadBackBuffer(device, pixels);
        device->Release();
        d3d->Release();
        for (uint32_t pixel : pixels)
          if ((pixel & 0xFFFFFF) != 0) leave(4);
        leave(drawn == 0 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0),
      "^nakrulen: no Japanese font found; install fonts-ipafont-gothic\n$");
}

}  // namespace
}  // namespace gfxsdl
