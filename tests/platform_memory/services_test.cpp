// SPDX-License-Identifier: MIT
// The memory platform's services together: reached through the installed set, they write
// one log in call order, answer one set of failure rules, and a Play notes the frame the
// graphics are in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "tests/support/sound_format.h"

using namespace platform;

TEST(MemoryPlatformServices, OneLogOneRuleSetAndPlaysStampedWithTheFrame) {
  memory::MemoryPlatform mem;
  Install(mem.Services());
  mem.Fail("DirectSoundCreate", sound::NoDriver);
  Clock().TimeMs();
  gfx::Direct3D* d3d = Graphics().Direct3DCreate(gfx::SdkVersion);
  ASSERT_NE(d3d, nullptr);
  gfx::Device* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, gfx::DeviceType::Hardware, 1,
                              gfx::create::HardwareVertexProcessing, gfx::PresentParameters{},
                              &device),
            Ok);
  sound::Device* soundDevice = nullptr;
  EXPECT_EQ(Sound().DirectSoundCreate(&soundDevice), sound::NoDriver);  // the rule, used up
  ASSERT_EQ(Sound().DirectSoundCreate(&soundDevice), sound::SoundOk);
  const sound::WaveFormat format = TinyPcmFormat();
  const sound::BufferDescription description{36, 0xE2, 16, 0, &format, {}};
  sound::Buffer* buffer = nullptr;
  ASSERT_EQ(soundDevice->CreateSoundBuffer(description, &buffer), sound::SoundOk);

  buffer->Play(0, 0, 0);  // before any scene: frame 0
  for (int frame = 0; frame < 2; ++frame) {
    device->BeginScene();
    device->EndScene();
  }
  Cursor().ShowCursor(true);
  buffer->Play(0, 0, 0);

  const std::vector<std::string> expected = {
      "TimeMs",
      "Direct3DCreate 220",
      "CreateDevice Hardware 0x40",
      "DirectSoundCreate",
      "DirectSoundCreate",
      "CreateSoundBuffer 36 0xe2 16 1 1 11025 8",
      "Play 0 0 0 0x0",
      "BeginScene",
      "EndScene",
      "BeginScene",
      "EndScene",
      "ShowCursor 1",
      "Play 0 0 0 0x0",
  };
  EXPECT_EQ(mem.Log(), expected);
  ASSERT_EQ(mem.sound.Plays().size(), 2u);
  EXPECT_EQ(mem.sound.Plays()[0].frame, 0u);
  EXPECT_EQ(mem.sound.Plays()[1].frame, 2u);
  buffer->Release();
  soundDevice->Release();
  device->Release();
  d3d->Release();
  EXPECT_TRUE(mem.Errors().empty());
  Uninstall();
}
