// SPDX-License-Identifier: MIT
// The memory device: loss and reset, the sprite's state block, draw records, textures.
#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_platform.h"
#include "tests/platform_memory/bmp_writer.h"
#include "tests/support/scratch_dir.h"

using namespace platform;
using namespace platform::gfx;
using platform::memory::MemoryDevice;
using platform::memory::MemoryPlatform;

namespace {

// Gives each test a fresh memory platform with a 640 by 480 windowed hardware device, and lets it
// compare two views of the same device. Calls go in through the Direct3D style interface, and the
// results are read back through the memory side: states, counts, draw records, textures and log
// lines. The tests cover creation failures, loss and reset, the states a sprite saves and
// restores, what a frame records, and colour keyed textures. Since SetUp has already created a
// device, its calls are in the log before a test begins.
struct DeviceFixture : ::testing::Test {
  MemoryPlatform mem;
  Direct3D* d3d = nullptr;
  Device* device = nullptr;
  void SetUp() override {
    Install(mem.Services());
    d3d = mem.graphics.Direct3DCreate(SdkVersion);
    ASSERT_NE(d3d, nullptr);
    PresentParameters parameters;
    parameters.backBufferWidth = 640;
    parameters.backBufferHeight = 480;
    parameters.windowed = true;
    parameters.enableAutoDepthStencil = true;
    // A fatal failure here keeps the test body from running, so the tests may use the device
    // without checking it for null.
    ASSERT_EQ(d3d->CreateDevice(0, DeviceType::Hardware, 1, create::HardwareVertexProcessing,
                                parameters, &device),
              Ok);
  }
  // Runs before the fixture's members are destroyed, so the services are uninstalled while the
  // platform that gave them still exists.
  void TearDown() override { Uninstall(); }
  // Gives the memory side's view of the platform's current device, for reading back what the
  // interface calls did. It follows the pointer unchecked, so a device must have been created.
  MemoryDevice& memoryDevice() { return *mem.graphics.Device(); }
  testsupport::ScratchDir scratch;
};

}  // namespace

TEST_F(DeviceFixture, CreateDeviceVariantsFailByRule) {
  // The rule's text takes in the first argument as it appears in the log, so it catches
  // "CreateDevice Hardware 0x40" and "CreateDevice Hardware 0x20" but lets "CreateDevice Reference
  // 0x20" through. It has to last, because two calls must fail.
  mem.Fail("CreateDevice Hardware", NotAvailable, memory::Forever);
  PresentParameters parameters;
  Device* other = reinterpret_cast<Device*>(1);
  EXPECT_EQ(d3d->CreateDevice(0, DeviceType::Hardware, 1, create::HardwareVertexProcessing,
                              parameters, &other),
            NotAvailable);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(d3d->CreateDevice(0, DeviceType::Hardware, 1, create::SoftwareVertexProcessing,
                              parameters, &other),
            NotAvailable);
  EXPECT_EQ(d3d->CreateDevice(0, DeviceType::Reference, 1, create::SoftwareVertexProcessing,
                              parameters, &other),
            Ok);
  EXPECT_EQ(mem.graphics.Device()->type(), DeviceType::Reference);
  // Four lines for three calls: the first is the successful one from SetUp. Refused calls are
  // logged too.
  EXPECT_EQ(mem.FindLines("CreateDevice"),
            (std::vector<std::string>{"CreateDevice Hardware 0x40", "CreateDevice Hardware 0x40",
                                      "CreateDevice Hardware 0x20",
                                      "CreateDevice Reference 0x20"}));
  DisplayModeInfo mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, mode), Ok);
  EXPECT_EQ(mode.width, 1920u);
  EXPECT_EQ(mode.format, Format::X8R8G8B8);
}

TEST_F(DeviceFixture, LossAnswersLostThenNotResetUntilReset) {
  // Moved off its default of 1, so that the check after Reset can tell a restored state from an
  // untouched one.
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  // The 2 is the number of TestCooperativeLevel calls that still answer DeviceLost. The first
  // comes right below, the second after the refused Reset, and the third gives DeviceNotReset. The
  // Present and the early Reset in between do not use up the count.
  mem.graphics.LoseDevice(2);
  EXPECT_EQ(device->Present(), DeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), DeviceLost);
  PresentParameters full;
  full.backBufferWidth = 640;
  full.backBufferHeight = 480;
  full.backBufferFormat = Format::R5G6B5;
  EXPECT_EQ(device->Reset(full), DeviceLost);  // not resettable yet
  EXPECT_EQ(device->TestCooperativeLevel(), DeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), DeviceNotReset);
  EXPECT_EQ(device->TestCooperativeLevel(), DeviceNotReset);
  EXPECT_EQ(device->Reset(full), Ok);
  EXPECT_EQ(device->TestCooperativeLevel(), Ok);
  EXPECT_EQ(device->Present(), Ok);
  MemoryDevice& d = memoryDevice();
  ASSERT_TRUE(d.lastReset().has_value());
  EXPECT_EQ(d.lastReset()->backBufferFormat, Format::R5G6B5);
  // The Reset refused while the device was still lost is not counted.
  EXPECT_EQ(d.resetCount(), 1);
  // Reset puts the states back at their defaults.
  EXPECT_EQ(d.renderState(RenderState::ZWriteEnable), 1u);
  // 23 is Direct3D's number for the R5G6B5 format.
  EXPECT_TRUE(mem.HasLine("Reset 640 480 23 0"));
}

TEST_F(DeviceFixture, SpriteBeginSetsItsStateAndEndRestoresIt) {
  Sprite* sprite = nullptr;
  ASSERT_EQ(mem.graphics.CreateSprite(device, &sprite), Ok);
  // These four values all differ from what Begin sets, so the checks after Begin see a change and
  // the checks after End see a true restore.
  device->SetRenderState(RenderState::ZEnable, ZTrue);
  device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg2);
  device->SetTextureStageState(0, TextureStageState::AlphaArg2, ArgCurrent);
  device->SetTextureStageState(1, TextureStageState::ColorOp, OpModulate);
  MemoryDevice& d = memoryDevice();
  // The test never sets this state itself, so the value from before Begin is kept to compare with
  // after End.
  const uint32_t addressU = d.stageState(0, TextureStageState::AddressU);

  ASSERT_EQ(sprite->Begin(), Ok);
  // The refused second Begin must not save the states again. If it did, End would bring back the
  // sprite's own settings and the checks after it would fail.
  EXPECT_EQ(sprite->Begin(), InvalidCall);
  EXPECT_EQ(d.renderState(RenderState::ZEnable), 0u);
  EXPECT_EQ(d.renderState(RenderState::CullMode), CullNone);
  for (TextureStageState op : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
    EXPECT_EQ(d.stageState(0, op), OpModulate);
  for (TextureStageState arg : {TextureStageState::ColorArg1, TextureStageState::AlphaArg1})
    EXPECT_EQ(d.stageState(0, arg), ArgTexture);
  for (TextureStageState arg : {TextureStageState::ColorArg2, TextureStageState::AlphaArg2})
    EXPECT_EQ(d.stageState(0, arg), ArgDiffuse);
  EXPECT_EQ(d.stageState(1, TextureStageState::ColorOp), OpDisable);
  EXPECT_EQ(d.stageState(0, TextureStageState::AddressU), AddressClamp);
  EXPECT_EQ(d.stageState(0, TextureStageState::AddressV), AddressClamp);
  uint32_t value = 0;
  ASSERT_EQ(device->GetTextureStageState(0, TextureStageState::ColorArg2, value), Ok);
  EXPECT_EQ(value, ArgDiffuse);

  // What the frame changes outside the block stays; the block comes back.
  device->SetTextureStageState(0, TextureStageState::MagFilter, FilterLinear);
  ASSERT_EQ(sprite->End(), Ok);
  EXPECT_EQ(sprite->End(), InvalidCall);
  EXPECT_EQ(d.renderState(RenderState::ZEnable), ZTrue);
  EXPECT_EQ(d.renderState(RenderState::CullMode), CullCcw);
  EXPECT_EQ(d.stageState(0, TextureStageState::ColorOp), OpSelectArg2);
  EXPECT_EQ(d.stageState(0, TextureStageState::AlphaArg2), ArgCurrent);
  EXPECT_EQ(d.stageState(1, TextureStageState::ColorOp), OpModulate);
  EXPECT_EQ(d.stageState(0, TextureStageState::AddressU), addressU);
  EXPECT_EQ(d.stageState(0, TextureStageState::MagFilter), FilterLinear);
  sprite->Release();
  EXPECT_TRUE(mem.Errors().empty());
  // The call on the released sprite becomes one entry in the error list, whereas the repeated
  // Begin and End above, though refused, left none.
  sprite->Begin();  // a released sprite
  EXPECT_EQ(mem.Errors().size(), 1u);
}

TEST_F(DeviceFixture, DrawsAreRecordedInOrderPerFrame) {
  FontDescription description;
  description.height = 32;
  const FontHandle gdi = mem.graphics.CreateGdiFont(description);
  Font* font = nullptr;
  ASSERT_EQ(mem.graphics.CreateFont(device, gdi, &font), Ok);
  mem.graphics.DeleteObject(gdi);  // the font keeps its own copy
  EXPECT_EQ(mem.graphics.CreateFont(device, gdi, &font), InvalidCall);
  ASSERT_NE(mem.graphics.Fonts().size(), 0u);
  // The refused CreateFont was given the address of this same pointer, so it is not relied on any
  // more. The first font created is taken from the platform's own list instead.
  font = mem.graphics.Fonts()[0].get();

  TransformedVertex v[6] = {};
  // Each y is twice the index, so vertex 5 must read back as 10. The eight values of four bytes
  // each make up the stride of 32 given to the draw call.
  for (int i = 0; i < 6; ++i) v[i] = {float(i), 2.0f * i, 0, 1, 0xFF808080u, 0, 0.5f, 0.25f};
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(device->BeginScene(), Ok);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, BlendOne);
    device->SetRenderState(RenderState::DestBlend, BlendOne);
    device->SetTextureStageState(0, TextureStageState::MinFilter, FilterLinear);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, 32), Ok);
    // DrawText answers with the height of the text: 32 for this font, and 0 for an empty string. A
    // count of -1 takes the whole string, while the count of 3 further down cuts "abcdef" to
    // "abc".
    EXPECT_EQ(font->DrawText("\x93\x7c", -1, Rect{128, 360, 0, 0}, TextNoClip, 0x80FFFFFF), 32);
    EXPECT_EQ(font->DrawText("", -1, Rect{}, TextNoClip, 0), 0);
    EXPECT_EQ(font->DrawText("abcdef", 3, Rect{}, TextNoClip, 0), 32);
    ASSERT_EQ(device->EndScene(), Ok);
  }
  // Outside a scene the draw is refused, and it neither adds to the records of the last frame nor
  // clears them.
  EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, 32), InvalidCall);
  const auto draws = mem.graphics.Draws();
  // Each frame makes four draw calls, but the empty text leaves no record, so one quad and two
  // texts remain.
  ASSERT_EQ(draws.size(), 3u);  // only the second frame's
  ASSERT_EQ(draws[0].kind, memory::DrawKind::Quad);
  const memory::QuadDraw& quad = draws[0].quad;
  EXPECT_EQ(quad.v[5].y, 10.0f);
  EXPECT_EQ(quad.v[3].diffuse, 0xFF808080u);
  EXPECT_TRUE(quad.alphaBlendEnable);
  EXPECT_EQ(quad.srcBlend, BlendOne);
  EXPECT_EQ(quad.minFilter, FilterLinear);
  // This test never sets the magnifying filter or a texture, so the record shows the device's
  // default filter, and -1 for no texture.
  EXPECT_EQ(quad.magFilter, FilterPoint);
  EXPECT_EQ(quad.texture, -1);
  ASSERT_EQ(draws[1].kind, memory::DrawKind::Text);
  EXPECT_EQ(draws[1].text.text, "\x93\x7c");
  EXPECT_EQ(draws[1].text.left, 128);
  EXPECT_EQ(draws[1].text.top, 360);
  EXPECT_EQ(draws[1].text.color, 0x80FFFFFFu);
  EXPECT_EQ(draws[1].text.fontHeight, 32);
  EXPECT_EQ(draws[2].text.text, "abc");
  // Present is never called here, so the two frames counted are the two scenes.
  EXPECT_EQ(mem.graphics.Frame(), 2u);
  EXPECT_EQ(memoryDevice().beginSceneCount(), 2);
}

TEST_F(DeviceFixture, TextureFromFileAppliesTheColourKey) {
  bmptest::Bmp bmp;
  bmp.width = 3;
  bmp.height = 1;
  bmp.bpp = 24;
  // Texels are stored as blue, green, red, so the last one has a red of 1 and decodes to
  // 0xFF010000. A 24 bit file has no alpha and its texels come out opaque, which is why the key
  // for black is 0xFF000000.
  bmp.pixels = bmptest::Rows({{0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 1}});
  const std::string path = scratch.Write("keyed.bmp", bmp.Build());
  Texture* texture = nullptr;
  ASSERT_EQ(mem.graphics.CreateTextureFromFile(device, path.c_str(), 0xFF000000, &texture), Ok);
  memory::MemoryTexture* t = mem.graphics.Texture(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, texture);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->Pixel(0, 0), 0x00000000u);  // opaque black became transparent black
  EXPECT_EQ(t->Pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(t->Pixel(2, 0), 0xFF010000u);  // nearly black stays
  device->SetTexture(0, texture);
  EXPECT_EQ(memoryDevice().textureId(), 0);
  EXPECT_TRUE(mem.HasLine("SetTexture 0 0"));

  std::vector<uint8_t> broken = bmp.Build();
  // The row holds 9 bytes of texels and 3 of padding. Cutting 4 removes the padding and one byte
  // of the last texel, which is enough to make the file malformed.
  broken.resize(broken.size() - 4);
  const std::string brokenPath = scratch.Write("broken.bmp", broken);
  for (const std::string& name : {brokenPath, scratch.File("missing.bmp")}) {
    texture = reinterpret_cast<Texture*>(1);
    EXPECT_LT(mem.graphics.CreateTextureFromFile(device, name.c_str(), 0xFF000000, &texture), 0);
    EXPECT_EQ(texture, nullptr);
  }
  // Only the first load added a texture; the two failed ones left nothing behind in the list.
  EXPECT_EQ(mem.graphics.Textures().size(), 1u);
}
