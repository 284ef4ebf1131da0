// SPDX-License-Identifier: MIT
// The whole platform in memory, for tests, the replay tool and the benchmark. Nothing is
// shown, played or read from a device: every call is recorded, and a test drives the
// clock, the messages, the dialog, the keys, failures and device loss.
//
//   platform::memory::MemoryPlatform mem;
//   platform::Install(mem.Services());
//   mem.Fail("BeginScene", platform::gfx::InvalidCall);   // the next BeginScene fails
//   mem.input.SetKey(0x2C, true);                          // Z held
//   ... run game code ...
//   EXPECT_EQ(mem.CountLines("Present"), 1);
//   EXPECT_EQ(mem.graphics.Device()->presentCount(), 1);
//
// The platform is the call log that all its services share (call_log.h: the log's line
// format, failure injection, misuse errors, recording on and off), and one object per
// service, each with what a test drives and inspects of it:
//
//   windows   window/memory_windows.h    classes, windows, the message queue, idle and wait hooks
//   dialogs   dialog/memory_dialogs.h    the dialog script, message boxes
//   clock     clock/memory_clock.h       the time, which moves only when told
//   cursor    cursor/memory_cursor.h     the display counter, clipping, the position
//   com       com/memory_com.h           COM and the music objects
//   graphics  graphics/memory_graphics.h the device, textures, sprite, fonts, the frame's draws
//   input     input/memory_input.h       the held keys, the keyboard hook, gamepads
//   sound     sound/memory_sound.h       the sound device, its buffers, the play log
//
// Services() gives the set to install; a tool may replace one of them (the replay tool's
// screenshots wrap the graphics) and keep the others.
#pragma once

#include "platform/memory/call_log.h"
#include "platform/memory/clock/memory_clock.h"
#include "platform/memory/com/memory_com.h"
#include "platform/memory/cursor/memory_cursor.h"
#include "platform/memory/dialog/memory_dialogs.h"
#include "platform/memory/graphics/memory_graphics.h"
#include "platform/memory/input/memory_input.h"
#include "platform/memory/sound/memory_sound.h"
#include "platform/memory/window/memory_windows.h"
#include "platform/platform.h"

namespace platform::memory {

class MemoryPlatform final : public CallLog {
 public:
  MemoryPlatform() = default;

  // The services to install: all of them this platform's.
  Platform Services();

  // The hooks of the windows and of the keyboard get this platform.
  MemoryWindows windows{*this, *this};
  MemoryDialogs dialogs{*this};
  MemoryClock clock{*this};
  MemoryCursor cursor{*this};
  MemoryCom com{*this};
  MemoryGraphics graphics{*this};
  MemoryInput input{*this, *this};
  MemorySound sound{*this, graphics};  // a Play notes the graphics' frame
};

}  // namespace platform::memory
