// SPDX-License-Identifier: MIT
// The SDL device itself: textures from files (and bad files), the frame sprite's state
// block, device loss and reset, the back buffer's size, read-back and the BMP writer.
#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

#include "platform/bmp.h"
#include "platform/bmp_writer.h"
#include "tests/gfx_sdl/sdl_fixture.h"

namespace gfxsdl {
namespace {

using namespace platform::gfx;

using SdlDeviceTest = SdlGraphicsTest;

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SdlDeviceTest, MissingOrMalformedSheetsGiveNoTexture) {
  const std::vector<uint8_t> good = ReadFile(sheetFile);
  ASSERT_GT(good.size(), 1000u);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[0] = 'X';
  const Case cases[] = {
      {"empty.bmp", {}},
      {"truncated.bmp", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"header-only.bmp", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
      {"wrong-magic.bmp", wrongMagic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = scratch.Write(c.name, c.bytes);
    Texture* texture = reinterpret_cast<Texture*>(1);
    EXPECT_LT(platform::sdl::CreateTextureFromFile(renderDevice, file.c_str(), 0xFF000000u, &texture), 0);
    EXPECT_EQ(texture, nullptr);
  }
  Texture* texture = reinterpret_cast<Texture*>(1);
  EXPECT_LT(platform::sdl::CreateTextureFromFile(renderDevice, scratch.File("no-such.bmp").c_str(),
                                                 0xFF000000u, &texture), 0);
  EXPECT_EQ(texture, nullptr);

  // The game's way: the file name in a message box, the slot left empty, drawing goes on.
  system.messageBoxes.clear();
  const std::string missing = scratch.File("res/does-not-exist.bmp");
  LoadTexture(missing.c_str(), 0);
  ASSERT_EQ(system.messageBoxes.size(), 1u);
  EXPECT_EQ(system.messageBoxes[0], missing);
  EXPECT_EQ(textureSlots[0].texture, nullptr);
  const auto pixels = Frame([] { FillRect(0, 0, 10, 10, 255, 0, 0, 255, false); });
  EXPECT_EQ(At(pixels, 5, 5), 0xFF0000u);  // no texture: the colour alone
}

TEST_F(SdlDeviceTest, ColourKeyMakesOpaqueBlackTransparent) {
  for (uint32_t key : {0xFF000000u, 0u}) {
    SCOPED_TRACE(key);
    Texture* texture = nullptr;
    ASSERT_EQ(platform::sdl::CreateTextureFromFile(renderDevice, sheetFile.c_str(), key, &texture), 0);
    auto* ours = dynamic_cast<platform::sdl::SdlTexture*>(texture);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->width(), 256);
    EXPECT_EQ(ours->height(), 256);
    EXPECT_EQ(ours->pixels()[8], key ? 0x00000000u : 0xFF000000u);  // a black checker texel
    EXPECT_EQ(ours->pixels()[9], 0xFFC86428u);
    EXPECT_EQ(ours->pixels()[144 * 256 + 20], 0xFFFFFFFFu);
    texture->Release();
  }
}

TEST_F(SdlDeviceTest, SpriteSetsItsStateAndRestoresWhatItFound) {
  // What the game's start-up left (modulate, point sampling), then a few changes of our own.
  renderDevice->SetRenderState(RenderState::CullMode, CullCcw);
  renderDevice->SetTextureStageState(0, TextureStageState::AddressU, 1);
  renderDevice->SetTextureStageState(1, TextureStageState::ColorOp, OpModulate);
  {
    auto state = [](RenderState s) {
      uint32_t v = 0;
      EXPECT_EQ(renderDevice->GetRenderState(s, v), 0);
      return v;
    };
    auto stage = [](uint32_t n, TextureStageState s) {
      uint32_t v = 0;
      EXPECT_EQ(renderDevice->GetTextureStageState(n, s, v), 0);
      return v;
    };
    ASSERT_EQ(frameSprite->Begin(), 0);
    EXPECT_EQ(state(RenderState::ZEnable), 0u);
    EXPECT_EQ(state(RenderState::CullMode), CullNone);
    EXPECT_EQ(stage(0, TextureStageState::ColorOp), OpModulate);
    EXPECT_EQ(stage(0, TextureStageState::ColorArg1), ArgTexture);
    EXPECT_EQ(stage(0, TextureStageState::ColorArg2), ArgDiffuse);
    EXPECT_EQ(stage(0, TextureStageState::AlphaOp), OpModulate);
    EXPECT_EQ(stage(0, TextureStageState::AlphaArg1), ArgTexture);
    EXPECT_EQ(stage(0, TextureStageState::AlphaArg2), ArgDiffuse);
    EXPECT_EQ(stage(1, TextureStageState::ColorOp), OpDisable);
    EXPECT_EQ(stage(1, TextureStageState::AlphaOp), OpDisable);
    EXPECT_EQ(stage(0, TextureStageState::AddressU), AddressClamp);
    EXPECT_EQ(stage(0, TextureStageState::AddressV), AddressClamp);
    EXPECT_LT(frameSprite->Begin(), 0);  // already begun

    renderDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);  // as quads do
    ASSERT_EQ(frameSprite->End(), 0);
    EXPECT_EQ(state(RenderState::ZEnable), ZTrue);
    EXPECT_EQ(state(RenderState::CullMode), CullCcw);
    EXPECT_EQ(state(RenderState::SrcBlend), BlendOne);  // as it was before Begin
    EXPECT_EQ(stage(0, TextureStageState::AddressU), 1u);
    EXPECT_EQ(stage(1, TextureStageState::ColorOp), OpModulate);
    EXPECT_LT(frameSprite->End(), 0);  // not begun
  }
}

TEST_F(SdlDeviceTest, LossIsReportedThenResetBringsEverythingBack) {
  const auto before = Frame([] {
    FillRect(0, 0, 320, 240, 0, 50, 255, 255, false);
    DrawQuad(10, 20, 2, 2, 0.5f, 0, 255, 255, 255, 255, 0, 16, 30, 30, false, false);
    DrawQuad(100, 20, 1, 1, 0, 0, 255, 255, 255, 150, 0, 16, 30, 30, false, false);
  });
  EXPECT_EQ(renderDevice->TestCooperativeLevel(), 0);

  platform::sdl::NotifyRenderReset();
  EXPECT_EQ(renderDevice->TestCooperativeLevel(), DeviceLost);
  EXPECT_EQ(renderDevice->TestCooperativeLevel(), DeviceNotReset);
  EXPECT_EQ(renderDevice->Present(), DeviceLost);
  // While lost, drawing is silently nothing.
  ClearFrame();
  std::vector<uint32_t> unchanged;
  ASSERT_TRUE(platform::sdl::ReadBackBuffer(renderDevice, unchanged));
  EXPECT_EQ(unchanged, before);

  ResetRenderDevice();  // the game's reset: fonts and sprite around the device's Reset
  EXPECT_EQ(renderDevice->TestCooperativeLevel(), 0);
  uint32_t blending = 1;
  renderDevice->GetRenderState(RenderState::AlphaBlendEnable, blending);
  EXPECT_EQ(blending, 0u);  // back at the default
  // The sheet was not loaded again, yet draws the same.
  const auto after = Frame([] {
    FillRect(0, 0, 320, 240, 0, 50, 255, 255, false);
    DrawQuad(10, 20, 2, 2, 0.5f, 0, 255, 255, 255, 255, 0, 16, 30, 30, false, false);
    DrawQuad(100, 20, 1, 1, 0, 0, 255, 255, 255, 150, 0, 16, 30, 30, false, false);
  });
  EXPECT_EQ(after, before);
}

TEST_F(SdlDeviceTest, CallsOutsideTheRulesAreRefused) {
  uint32_t value = 0;
  EXPECT_LT(renderDevice->GetRenderState(static_cast<RenderState>(1000), value), 0);
  EXPECT_LT(renderDevice->SetTextureStageState(9, TextureStageState::ColorOp, 1), 0);
  EXPECT_LT(renderDevice->EndScene(), 0);  // no scene begun
  const TransformedVertex quad[6] = {};
  EXPECT_LT(renderDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 32), 0);  // no scene
  ASSERT_EQ(renderDevice->BeginScene(), 0);
  EXPECT_LT(renderDevice->BeginScene(), 0);
  renderDevice->SetVertexShader(0x1C4);
  EXPECT_LT(renderDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, nullptr, 32), 0);
  EXPECT_LT(renderDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 28), 0);
  // Coordinates SDL could not take are not drawn (and do not crash).
  TransformedVertex wild[6];
  for (TransformedVertex& v : wild) v = {1e30f, -1e30f, 0, 1, 0xFFFFFFFFu, 0, NAN, INFINITY};
  EXPECT_EQ(renderDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, wild, 32), 0);
  EXPECT_EQ(renderDevice->EndScene(), 0);
  // A device of another kind is not ours.
  Sprite* sprite = reinterpret_cast<Sprite*>(1);
  EXPECT_LT(platform::sdl::CreateSprite(nullptr, &sprite), 0);
  EXPECT_EQ(sprite, nullptr);
}

// Present parameters asking for a back buffer of width x height.
PresentParameters BackBufferOf(uint32_t width, uint32_t height) {
  PresentParameters parameters;
  parameters.backBufferWidth = width;
  parameters.backBufferHeight = height;
  parameters.windowed = true;
  return parameters;
}

TEST(OffscreenDevice, HasTheBackBufferThePresentParametersAskForAndRefusesOthers) {
  Direct3D* d3d = platform::sdl::CreateOffscreenDirect3D();
  Device* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, DeviceType::Reference, 0, create::SoftwareVertexProcessing,
                              BackBufferOf(320, 200), &device),
            0);
  std::vector<uint32_t> pixels;
  EXPECT_EQ(device->Clear(0, nullptr, ClearTarget, 0xFF336699u, 1.0f, 0), 0);
  ASSERT_TRUE(platform::sdl::ReadBackBuffer(device, pixels));
  ASSERT_EQ(pixels.size(), 320u * 200u);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF336699u), 320 * 200) << "all cleared";
  // The viewport may take the whole back buffer and no more, whatever the sum of its numbers.
  EXPECT_EQ(device->SetViewport({0, 0, 320, 200, 0.0f, 1.0f}), 0);
  EXPECT_LT(device->SetViewport({0, 0, 321, 200, 0.0f, 1.0f}), 0);
  EXPECT_LT(device->SetViewport({1, 0, 320, 200, 0.0f, 1.0f}), 0);
  EXPECT_LT(device->SetViewport({0xFFFFFFFFu, 0, 2, 1, 0.0f, 1.0f}), 0);

  // A reset takes the new size.
  ASSERT_EQ(device->Reset(BackBufferOf(800, 600)), 0);
  ASSERT_TRUE(platform::sdl::ReadBackBuffer(device, pixels));
  EXPECT_EQ(pixels.size(), 800u * 600u);

  // No back buffer at all, or one beyond any device of the kind, is refused, and a refused
  // reset leaves the device as it was.
  const std::pair<uint32_t, uint32_t> refused[] = {{0, 480}, {640, 0}, {4097, 480}, {640, 4097},
                                                   {0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const auto& [width, height] : refused) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Device* other = reinterpret_cast<Device*>(1);
    EXPECT_EQ(d3d->CreateDevice(0, DeviceType::Reference, 0, create::SoftwareVertexProcessing,
                                BackBufferOf(width, height), &other),
              InvalidCall);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(device->Reset(BackBufferOf(width, height)), InvalidCall);
    ASSERT_TRUE(platform::sdl::ReadBackBuffer(device, pixels));
    EXPECT_EQ(pixels.size(), 800u * 600u);
  }
  device->Release();
  d3d->Release();
}

TEST_F(SdlDeviceTest, BackBufferSavedAsBmpReadsBackTheSame) {
  const auto pixels = Frame([] {
    FillRect(0, 0, 320, 240, 0, 50, 255, 255, false);
    DrawQuad(10, 20, 1, 1, 0, 0, 255, 255, 255, 255, 0, 0, 4, 4, false, false);
  });
  ASSERT_EQ(pixels.size(), 640u * 480u);
  for (uint32_t p : pixels) ASSERT_EQ(p >> 24, 0xFFu);  // no alpha channel in the back buffer
  const std::string file = scratch.File("shot.bmp");
  ASSERT_TRUE(platform::SaveBmp24(file.c_str(), pixels, 640, 480));
  const std::vector<uint8_t> bytes = ReadFile(file);
  EXPECT_EQ(bytes.size(), 54u + 640u * 480u * 3u);
  platform::Image image;
  ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.pixels, pixels);

  // Odd widths are padded; bad arguments and unwritable places fail without a file.
  const std::vector<uint32_t> three = {0xFF010203u, 0xFF040506u, 0xFF070809u};
  ASSERT_TRUE(platform::SaveBmp24(file.c_str(), three, 3, 1));
  EXPECT_EQ(ReadFile(file).size(), 54u + 12u);
  EXPECT_FALSE(platform::SaveBmp24(file.c_str(), three, 2, 2));
  EXPECT_FALSE(platform::SaveBmp24(file.c_str(), {}, 0, 0));
  EXPECT_FALSE(platform::SaveBmp24("/nonexistent-dir/shot.bmp", three, 3, 1));
  EXPECT_FALSE(platform::SaveBmp24(nullptr, three, 3, 1));
}

}  // namespace
}  // namespace gfxsdl
