// SPDX-License-Identifier: MIT
// The keyboard on the memory platform, initialised as the game does, for the input tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/state/shell_state.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"

class InputFixture : public testing::Test {
 protected:
  void SetUp() override {
    platform::Install(mem.Services());
    ResetAppState();
    mainWindow = 7;
    InputState = {};
    ASSERT_TRUE(InitInput());
  }
  void TearDown() override {
    ReleaseInput();
    EXPECT_EQ(keyboardDevice, nullptr);
    EXPECT_EQ(directInput, nullptr);
    EXPECT_TRUE(mem.Errors().empty()) << mem.Errors().front();
    platform::Uninstall();
    ResetGameGlobals();
  }

  // Holds exactly these keys (any pads stay as they are) and polls once, the client area
  // at the screen's corner.
  const InputStateRecord& Poll(const std::vector<uint8_t>& keys = {}) {
    mem.input.ReleaseAllKeys();
    for (uint8_t key : keys) mem.input.SetKey(key, true);
    PollInput(0, 0);
    return InputState;
  }

  platform::memory::MemoryPlatform mem;
};
