// SPDX-License-Identifier: MIT
// The memory keyboard and sound device.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory/memory_platform.h"
#include "tests/support/uninstall_at_end.h"

using namespace platform;
using platform::memory::MemoryPlatform;

// Drives the memory keyboard and sound device through the interfaces a game uses, while the test
// steers them from the other side through the platform object: it sets or queues keys, loses
// buffers and plants failures by call name. Both tests follow the order the devices insist on. The
// keyboard needs a data format, then Acquire, before it can be read; a sound buffer needs Lock, a
// copy and Unlock before its bytes change, and Restore after a loss. Refused calls are ordinary
// answers, so each test ends with an empty error list.
TEST(MemoryKeyboard, AcquireAndStateFollowTheTest) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  input::DirectInput* directInput = nullptr;
  ASSERT_EQ(mem.input.DirectInputCreate(input::Version, &directInput), Ok);
  input::KeyboardDevice* keyboard = nullptr;
  ASSERT_EQ(directInput->CreateDevice(input::DeviceKind::SystemKeyboard, &keyboard), Ok);
  EXPECT_LT(keyboard->Acquire(), 0);  // no data format yet
  keyboard->SetDataFormat(input::DataFormat::Keyboard);
  uint8_t keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(256, keys), input::NotAcquired);
  EXPECT_EQ(keyboard->Acquire(), Ok);
  EXPECT_EQ(keyboard->Acquire(), NoEffect);

  mem.input.SetKey(0xC8, true);
  ASSERT_EQ(keyboard->GetDeviceState(256, keys), Ok);
  EXPECT_EQ(keys[0xC8], 0x80);
  EXPECT_EQ(keys[0xD0], 0);

  // Queued arrays, one per poll; the last one stays held.
  memory::MemoryInput::KeyArray z{}, none{};
  // Three reads meet two queued arrays: the first gives 0x80 for this key, the second 0, and the
  // third repeats the second. A queued array replaces the whole state, so the key set earlier with
  // SetKey reads 0 as well.
  z[0x2C] = 0x80;
  mem.input.QueueKeys(z);
  mem.input.QueueKeys(none);
  int hookCalls = 0;
  mem.input.SetKeyboardHook([&hookCalls](MemoryPlatform&) { ++hookCalls; });
  const uint8_t expected[] = {0x80, 0, 0};
  for (uint8_t held : expected) {
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), Ok);
    EXPECT_EQ(keys[0x2C], held);
    EXPECT_EQ(keys[0xC8], 0);
  }
  EXPECT_EQ(hookCalls, 3);
  // One read after SetKey and three in the loop make 4. The read refused before Acquire is not
  // counted, and the hook saw only 3 because it was set after the first good read.
  EXPECT_EQ(mem.input.KeyboardPolls(), 4);

  mem.Fail("Acquire", input::InputLost);
  mem.Fail("GetDeviceState", input::InputLost);
  EXPECT_EQ(keyboard->Acquire(), input::InputLost);
  // 0x55 is neither the 0x80 of a held key nor the 0 of a free one, so any write to the array
  // would show.
  std::memset(keys, 0x55, sizeof keys);
  EXPECT_EQ(keyboard->GetDeviceState(256, keys), input::InputLost);
  EXPECT_EQ(keys[0], 0x55);  // a failed read leaves the caller's array alone
  EXPECT_EQ(keyboard->GetDeviceState(16, keys), static_cast<Result>(0x80070057u));
  keyboard->Unacquire();
  // Ok rather than NoEffect shows that Unacquire let the keyboard go, and that the planted failure
  // was used up by a single call.
  EXPECT_EQ(keyboard->Acquire(), Ok);
  keyboard->Release();
  directInput->Release();
  EXPECT_TRUE(mem.Errors().empty());
}

TEST(MemorySound, BuffersCheckTheFormatKeepUnlockedBytesAndLogPlays) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  mem.Fail("DirectSoundCreate", sound::NoDriver);
  // A pointer that is not null and is never followed, so the null check below proves that the
  // failing call cleared it.
  sound::Device* device = reinterpret_cast<sound::Device*>(1);
  EXPECT_EQ(mem.sound.DirectSoundCreate(&device), sound::NoDriver);
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(mem.sound.DirectSoundCreate(&device), sound::SoundOk);

  sound::WaveFormat format{sound::FormatPcm, 1, 11025, 22050, 2, 16, 0};
  sound::BufferDescription description;
  description.size = 36;
  description.flags = 0xE2;
  description.bufferBytes = 7;  // not a whole number of blocks
  description.format = &format;
  sound::Buffer* buffer = reinterpret_cast<sound::Buffer*>(1);
  EXPECT_EQ(device->CreateSoundBuffer(description, &buffer), sound::BadFormat);
  EXPECT_EQ(buffer, nullptr);
  // The block is 2 bytes (one channel of 16 bits), so 8 bytes make four blocks where 7 left one
  // byte over.
  description.bufferBytes = 8;
  ASSERT_EQ(device->CreateSoundBuffer(description, &buffer), sound::SoundOk);
  format.channels = 2;  // the buffer keeps its own copy of the format
  EXPECT_EQ(mem.sound.Buffers()[0]->format().channels, 1);

  void *r1, *r2;
  uint32_t n1, n2;
  ASSERT_EQ(buffer->Lock(0, 8, &r1, &n1, &r2, &n2, sound::LockFromWriteCursor), sound::SoundOk);
  EXPECT_EQ(n1, 8u);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(r2, nullptr);
  std::memcpy(r1, "ABCDEFGH", 8);
  EXPECT_EQ(mem.sound.Buffers()[0]->bytes()[0], 0);  // nothing is kept before Unlock
  ASSERT_EQ(buffer->Unlock(r1, n1, r2, n2), sound::SoundOk);
  EXPECT_EQ(
      std::string(mem.sound.Buffers()[0]->bytes().begin(), mem.sound.Buffers()[0]->bytes().end()),
      "ABCDEFGH");

  // Until Restore, both Lock and Play answer BufferLost.
  mem.sound.LoseBuffers();
  EXPECT_EQ(buffer->Lock(0, 8, &r1, &n1, &r2, &n2, sound::LockFromWriteCursor),
            sound::BufferLost);
  EXPECT_EQ(buffer->Play(0, 0, 0), sound::BufferLost);
  buffer->Restore();
  EXPECT_EQ(buffer->Lock(0, 8, &r1, &n1, &r2, &n2, sound::LockFromWriteCursor), sound::SoundOk);
  buffer->Unlock(r1, n1, r2, n2);

  buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, 0);
  buffer->Play(0, 0, 0);
  // The Play refused while the buffer was lost is not in this list. The sequence counts from 0, so
  // the second play has number 1.
  ASSERT_EQ(mem.sound.Plays().size(), 2u);
  EXPECT_EQ(mem.sound.Plays()[1].buffer, buffer);
  EXPECT_EQ(mem.sound.Plays()[1].sequence, 1u);
  EXPECT_EQ(mem.FindLines("Play").front(), "Play 0 0 0 0x0");
  buffer->Release();
  device->Release();
  EXPECT_TRUE(mem.Errors().empty());
}
