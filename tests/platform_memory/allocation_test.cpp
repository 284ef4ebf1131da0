// SPDX-License-Identifier: MIT
// With recording off the memory platform allocates nothing per call, so the benchmark can
// count the game's own allocations over play steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/memory/memory_platform.h"
#include "tests/support/uninstall_at_end.h"

namespace {
// Replaces the global operator new and delete, then runs 1000 imitation play steps on a memory
// platform and expects not one call to new. The replaced operator new and the test share a flag
// and a count, and the count moves only while the flag is up. Creating the device, sprite, font,
// keyboard and sound buffer comes first, so that whatever they allocate stays out of the count.
// The checks come after the flag is down again.
bool counting = false;
// Nothing sets this back to zero, so a second measured stretch in the same program would start
// from the first one's total.
long allocations = 0;
}  // namespace

// Out of line, so the compiler does not pair the inlined free with a new it cannot see.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may return null, which here would turn into bad_alloc, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace platform;
using namespace platform::gfx;

TEST(MemoryPlatformAllocation, NoAllocationPerCallWithRecordingOff) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  memory::MemoryPlatform mem;
  Install(mem.Services());
  Direct3D* d3d = mem.graphics.Direct3DCreate(SdkVersion);
  Device* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, DeviceType::Hardware, 1, create::HardwareVertexProcessing,
                              PresentParameters{}, &device),
            Ok);
  Sprite* sprite = nullptr;
  mem.graphics.CreateSprite(device, &sprite);
  FontDescription description;
  description.height = 12;
  Font* font = nullptr;
  mem.graphics.CreateFont(device, mem.graphics.CreateGdiFont(description), &font);
  input::DirectInput* directInput = nullptr;
  mem.input.DirectInputCreate(input::Version, &directInput);
  input::KeyboardDevice* keyboard = nullptr;
  directInput->CreateDevice(input::DeviceKind::SystemKeyboard, &keyboard);
  keyboard->SetDataFormat(input::DataFormat::Keyboard);
  sound::Device* soundDevice = nullptr;
  mem.sound.DirectSoundCreate(&soundDevice);
  // One channel of 8 bits makes a block of 1 byte, and 8000 samples a second times 1 gives the
  // 8000 bytes a second. The 64 bytes of the buffer below are then a whole number of blocks.
  sound::WaveFormat format{sound::FormatPcm, 1, 8000, 8000, 1, 8, 0};
  sound::BufferDescription bufferDescription{36, 0xE2, 64, 0, &format, {}};
  sound::Buffer* buffer = nullptr;
  soundDevice->CreateSoundBuffer(bufferDescription, &buffer);
  ASSERT_TRUE(sprite && font && keyboard && buffer);

  // The setup calls must leave the log before recording stops, since the test ends by expecting it
  // to be empty.
  mem.ClearLog();
  mem.SetRecording(false);
  mem.Fail("NothingCalledThis", platform::Fail, memory::Forever);  // rules are matched too
  const TransformedVertex v[6] = {};
  uint8_t keys[256];
  Message message;
  counting = true;
  for (int step = 0; step < 1000; ++step) {
    mem.windows.PeekMessage(message);
    mem.clock.TimeMs();
    mem.cursor.GetCursorPos();
    mem.windows.ClientToScreen(1, Point{});
    keyboard->Acquire();
    keyboard->GetDeviceState(256, keys);
    device->Clear(0, nullptr, ClearTarget, 0, 1.0f, 0);
    sprite->Begin();
    device->BeginScene();
    for (int quad = 0; quad < 20; ++quad) {
      device->SetTextureStageState(0, TextureStageState::MagFilter, FilterPoint);
      device->SetRenderState(RenderState::ZWriteEnable, 0);
      device->SetRenderState(RenderState::AlphaBlendEnable, 1);
      device->SetTexture(0, nullptr);
      device->SetVertexShader(0x1C4);
      device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof v[0]);
    }
    // At 42 characters, a copy of this text into a std::string would go to the heap and show in
    // the count.
    font->DrawText("a text longer than any short-string buffer", -1, Rect{}, TextNoClip, 0);
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, 0);
    sprite->End();
    device->EndScene();
    device->Present();
    device->TestCooperativeLevel();
  }
  // Lowered before the expectations, because the test library may allocate for itself.
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(mem.Log().empty());
  EXPECT_TRUE(mem.graphics.Draws().empty());
  // One present and one play for each step show that the calls did their work. Calls that were
  // refused early would allocate nothing either and prove little.
  EXPECT_EQ(mem.graphics.Device()->presentCount(), 1000);
  EXPECT_EQ(mem.sound.Buffers()[0]->playCount(), 1000);
}
