// SPDX-License-Identifier: MIT
// Keyboard and cursor polling on the memory platform.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/state/shell_state.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "tests/input/input_fixture.h"
#include "tests/support/game_globals.h"

using platform::memory::MemoryPlatform;
namespace input = platform::input;

namespace {

// Keys, cursor positions and failures are set on the in-memory platform, PollInput runs once, and
// the snapshots in InputState are compared with what that poll should have decoded. Poll and
// RunEdges both release the keys of the last poll before holding the new ones. InputState carries
// over from poll to poll, so edges depend on the order of polls within a test. The two lifecycle
// tests at the end use no fixture: they install a platform of their own, because starting and
// releasing the input is what they check.
constexpr uint8_t Keypad8 = 0x48, Keypad2 = 0x50, Keypad4 = 0x4B, Keypad6 = 0x4D;

using Input = InputFixture;

TEST_F(Input, DirectionFromTheArrowsInDecodingOrder) {
  struct Case {
    std::vector<uint8_t> keys;
    int direction;
  };
  // Directions are laid out like the digits of a numeric keypad, with 5 as rest. With all four
  // arrows held, Down wins over Up and Right over Left, which leaves down-right, 3.
  const Case cases[] = {
      {{}, 5},
      {{key::Up}, 8},
      {{key::Down}, 2},
      {{key::Left}, 4},
      {{key::Right}, 6},
      {{key::Up, key::Left}, 7},
      {{key::Up, key::Right}, 9},
      {{key::Down, key::Left}, 1},
      {{key::Down, key::Right}, 3},
      // Opposites: Down beats Up, Right beats Left.
      {{key::Up, key::Down}, 2},
      {{key::Left, key::Right}, 6},
      {{key::Left, key::Right, key::Up}, 9},
      {{key::Left, key::Right, key::Down}, 3},
      {{key::Up, key::Down, key::Left}, 1},
      {{key::Up, key::Down, key::Right}, 3},
      {{key::Up, key::Down, key::Left, key::Right}, 3},
      // The numeric keypad does not steer.
      {{Keypad8}, 5},
      {{Keypad2, Keypad4, Keypad6}, 5},
  };
  for (const Case& c : cases) {
    Poll(c.keys);
    // Key codes are printed in decimal to tell which row failed: Keypad8, 0x48, shows as 72.
    std::string keys;
    for (uint8_t k : c.keys) keys += std::to_string(k) + " ";
    EXPECT_EQ(InputState.current.direction, c.direction) << "keys " << keys;
    EXPECT_EQ(InputState.current.buttonA + InputState.current.buttonB +
                  InputState.current.buttonC + InputState.current.buttonD,
              0);
  }
}

TEST_F(Input, ButtonsFromTheirKeys) {
  struct Case {
    std::vector<uint8_t> keys;
    uint8_t a, b, c, d;
  };
  // Three keys share buttonA, and holding them together still gives 1 rather than a count. The
  // last row holds keys that belong to no button.
  const Case cases[] = {
      {{key::Return}, 1, 0, 0, 0},
      {{key::Z}, 1, 0, 0, 0},
      {{key::Space}, 1, 0, 0, 0},
      {{key::Return, key::Z, key::Space}, 1, 0, 0, 0},
      {{key::X}, 0, 1, 0, 0},
      {{key::C}, 0, 0, 1, 0},
      {{key::V}, 0, 0, 0, 1},
      {{key::X, key::C, key::V, key::Z}, 1, 1, 1, 1},
      {{0x1E /* A */, 0x9C /* keypad Enter */, 0x01 /* Escape */, 0x21 /* F */}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Poll(c.keys);
    const InputSnapshot& s = InputState.current;
    EXPECT_EQ(s.buttonA, c.a);
    EXPECT_EQ(s.buttonB, c.b);
    EXPECT_EQ(s.buttonC, c.c);
    EXPECT_EQ(s.buttonD, c.d);
    EXPECT_EQ(s.direction, 5);
  }
}

TEST_F(Input, KeyStateByteCountsOnlyWithBitSeven) {
  mem.input.ReleaseAllKeys();
  // Poll can only hold or release a key, so the raw bytes go in through SetKeys. A poll that took
  // any nonzero byte as held would read the 0x7F as Up and give 8 instead of 5.
  platform::memory::MemoryInput::KeyArray keys{};
  keys[key::Up] = 0x7F;  // everything but bit 7
  keys[key::Z] = 0x80;
  mem.input.SetKeys(keys);
  PollInput(0, 0);
  EXPECT_EQ(InputState.current.direction, 5);
  EXPECT_EQ(InputState.current.buttonA, 1);
}

// Edges over a run of polls: the keys held in each, and what current and pressed say.
struct EdgeStep {
  std::vector<uint8_t> keys;
  // No edge is a pressedDirection of 5, the same value as rest, not 0.
  int direction, pressedDirection;
  // buttonA stays 1 for as long as the button is held, while pressedA is 1 just in the poll where
  // it went down.
  int buttonA, pressedA;
};

// InputState is not reset here, so the first step is judged against whatever the last poll left.
// After SetUp that is a direction of 0, which is why the lists passed in begin with an empty step
// that brings it to 5.
void RunEdges(MemoryPlatform& mem, const std::vector<EdgeStep>& steps) {
  int n = 0;
  for (const EdgeStep& s : steps) {
    mem.input.ReleaseAllKeys();
    for (uint8_t key : s.keys) mem.input.SetKey(key, true);
    PollInput(0, 0);
    // Counted before the checks, so "poll 4" in a message is the fourth row of the list.
    ++n;
    EXPECT_EQ(InputState.current.direction, s.direction) << "poll " << n;
    EXPECT_EQ(InputState.pressed.direction, s.pressedDirection) << "poll " << n;
    EXPECT_EQ(InputState.current.buttonA, s.buttonA) << "poll " << n;
    EXPECT_EQ(InputState.pressed.buttonA, s.pressedA) << "poll " << n;
  }
}

// The poll before must have read 5 for an edge to appear: 5 to 9 gives 9, but 8 to 9 gives 5.
TEST_F(Input, DirectionEdgeOnlyWhenLeavingRest) {
  // Up, then Up and Right: an edge for 8 only. Then 9 straight to 6: none. Rest, then 6.
  RunEdges(mem,
           {
               {{}, 5, 5, 0, 0},
               {{key::Up}, 8, 8, 0, 0},
               {{key::Up}, 8, 5, 0, 0},
               {{key::Up, key::Right}, 9, 5, 0, 0},
               {{key::Right}, 6, 5, 0, 0},
               {{}, 5, 5, 0, 0},
               {{key::Up, key::Right}, 9, 9, 0, 0},
               {{key::Right}, 6, 5, 0, 0},
               {{}, 5, 5, 0, 0},
               {{key::Right}, 6, 6, 0, 0},
           });
}

TEST_F(Input, OneButtonEdgePerPressAcrossReturnZAndSpace) {
  std::vector<EdgeStep> steps = {{{}, 5, 5, 0, 0}, {{key::Z}, 5, 5, 1, 1}};
  for (int i = 0; i < 9; ++i) steps.push_back({{key::Z}, 5, 5, 1, 0});  // ten steps held
  steps.push_back({{key::Z, key::Return}, 5, 5, 1, 0});  // Return while Z is held
  // The edge belongs to the button, not to the key. Passing the hold from Z to Return leaves
  // buttonA at 1 throughout, so no second press is seen.
  steps.push_back({{key::Return}, 5, 5, 1, 0});          // Z let go, Return still held
  steps.push_back({{key::Return, key::Space}, 5, 5, 1, 0});
  steps.push_back({{}, 5, 5, 0, 0});
  steps.push_back({{key::Space}, 5, 5, 1, 1});
  steps.push_back({{}, 5, 5, 0, 0});
  steps.push_back({{key::Return}, 5, 5, 1, 1});
  RunEdges(mem, steps);
}

TEST_F(Input, EveryButtonHasItsOwnEdge) {
  Poll({key::X});
  EXPECT_EQ(InputState.pressed.buttonB, 1);
  // X stays held while C goes down, so one poll must end the edge of buttonB and start that of
  // buttonC.
  Poll({key::X, key::C});
  EXPECT_EQ(InputState.pressed.buttonB, 0);
  EXPECT_EQ(InputState.pressed.buttonC, 1);
  Poll({key::X, key::C, key::V});
  EXPECT_EQ(InputState.pressed.buttonC, 0);
  EXPECT_EQ(InputState.pressed.buttonD, 1);
  Poll({});
  EXPECT_EQ(InputState.pressed.buttonB + InputState.pressed.buttonC +
                InputState.pressed.buttonD,
            0);
}

TEST_F(Input, FirstPollEdgeForAHeldButtonButNotForAHeldDirection) {
  // Before the first poll everything is zero, a direction of 0 rather than rest.
  EXPECT_EQ(InputState.current.direction, 0);
  Poll({key::Up, key::Z});
  // The poll moves the old current into previous before decoding. A direction edge needs a 5 there
  // and finds 0, while a button edge needs a 0 and finds it.
  EXPECT_EQ(InputState.previous.direction, 0);
  EXPECT_EQ(InputState.current.direction, 8);
  EXPECT_EQ(InputState.pressed.direction, 5);
  EXPECT_EQ(InputState.pressed.buttonA, 1);
}

TEST_F(Input, FailedReadsCountAsAllReleasedAndGiveFreshEdgesAfterwards) {
  struct Case {
    const char* rule;
    platform::Result result;
  };
  const Case cases[] = {
      {"Acquire", input::InputLost},
      {"Acquire", input::NotAcquired},
      {"Acquire", 2},  // neither Ok nor NoEffect
      {"GetDeviceState", input::InputLost},
  };
  for (const Case& c : cases) {
    // Lets go of the keys still held from the row before. Without this poll the next one would
    // show no edge for buttonA, and the assertion after it would fail.
    Poll({});
    Poll({key::Up, key::Z});
    ASSERT_EQ(InputState.pressed.buttonA, 1);
    // The failure is used up by the next poll; the one after that reads the keyboard again.
    mem.Fail(c.rule, c.result);
    Poll({key::Up, key::Z});
    EXPECT_EQ(InputState.current.direction, 5) << c.rule << " " << c.result;
    EXPECT_EQ(InputState.current.buttonA, 0) << c.rule;
    EXPECT_EQ(InputState.pressed.direction, 5) << c.rule;
    EXPECT_EQ(InputState.pressed.buttonA, 0) << c.rule;
    Poll({key::Up, key::Z});  // still held: new edges, as the failed step read it released
    EXPECT_EQ(InputState.pressed.direction, 8) << c.rule;
    EXPECT_EQ(InputState.pressed.buttonA, 1) << c.rule;
  }
}

TEST_F(Input, EveryPollAcquiresAndReadsTheWholeState) {
  // Drops the calls that InitInput logged during SetUp.
  mem.ClearLog();
  Poll({});
  EXPECT_EQ(mem.Log(), (std::vector<std::string>{"Acquire", "GetDeviceState 256",
                                                 "GetCursorPos"}));
  // After a failed Acquire the key state is not asked for, but the cursor still is.
  mem.Fail("Acquire", input::InputLost);
  mem.ClearLog();
  Poll({});
  EXPECT_EQ(mem.Log(), (std::vector<std::string>{"Acquire", "GetCursorPos"}));
}

TEST_F(Input, CursorRelativeToTheClientAreaClampedInclusive) {
  struct Case {
    platform::Point cursor;
    int32_t left, top;
    int32_t x, y;
  };
  // The position is the cursor minus the client area's corner, held to 0 to 640 and 0 to 480. In
  // the row of extremes a 32-bit difference would wrap: INT32_MIN - INT32_MAX becomes 1 where 0 is
  // expected, and INT32_MAX - INT32_MIN becomes -1, which clamps to 0 instead of 480.
  const Case cases[] = {
      {{100, 60}, 100, 50, 0, 10},
      {{70, 60}, 100, 50, 0, 10},      // 30 pixels left of the client area
      {{800, 60}, 100, 50, 640, 10},   // 700 right of its left edge
      {{740, 530}, 100, 50, 640, 480}, // exactly 640 and 480: still valid
      {{739, 529}, 100, 50, 639, 479},
      {{741, 531}, 100, 50, 640, 480},
      {{300, 49}, 100, 50, 200, 0},
      {{-5, -5}, 0, 0, 0, 0},
      {{INT32_MIN, INT32_MAX}, INT32_MAX, INT32_MIN, 0, 480},  // no overflow
      {{INT32_MAX, INT32_MIN}, INT32_MIN, INT32_MAX, 640, 0},
  };
  for (const Case& c : cases) {
    mem.cursor.SetPosition(c.cursor);
    PollInput(c.left, c.top);
    EXPECT_EQ(InputState.current.cursorX, c.x) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(InputState.current.cursorY, c.y) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(InputState.pressed.cursorX, 0);  // never written
    EXPECT_EQ(InputState.pressed.cursorY, 0);
  }
  // Read even when the keyboard is not, and copied into previous with the rest.
  mem.cursor.SetPosition({10, 20});
  mem.Fail("Acquire", input::InputLost);
  PollInput(0, 0);
  EXPECT_EQ(InputState.current.cursorX, 10);
  EXPECT_EQ(InputState.current.cursorY, 20);
  mem.cursor.SetPosition({30, 40});
  PollInput(0, 0);
  EXPECT_EQ(InputState.previous.cursorX, 10);
  EXPECT_EQ(InputState.previous.cursorY, 20);
}

TEST(InputLifecycle, InitInputCallsInOrderAndStopsAtTheFirstFailure) {
  // Declared outside the loop so that it goes last, after the platform of the final round; there
  // is no fixture here to reset the globals.
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  // Serves both as the expected log and as the names of the calls to make fail. The 7 in the
  // fourth entry is the mainWindow set below.
  const std::vector<std::string> calls = {
      "DirectInputCreate 0x800", "CreateDevice SystemKeyboard", "SetDataFormat Keyboard",
      "SetCooperativeLevel Keyboard 7 0xa", "Acquire"};
  // The step that fails (none: -1) and what InitInput then returns; a failing Acquire is
  // not examined.
  for (int failing = -1; failing < static_cast<int>(calls.size()); ++failing) {
    MemoryPlatform mem;
    platform::Install(mem.Services());
    ResetAppState();
    mainWindow = 7;
    if (failing >= 0) mem.Fail(calls[failing], platform::Fail);
    // Index 4 is Acquire. Its failure does not stop InitInput, since each poll acquires again.
    const bool expected = failing < 0 || failing == 4;
    EXPECT_EQ(InitInput(), expected) << "failing " << failing;
    // The failing call is logged too: with failing at 2, three entries are expected.
    const size_t made = failing < 0 ? calls.size() : static_cast<size_t>(failing) + 1;
    EXPECT_EQ(mem.Log(), std::vector<std::string>(calls.begin(), calls.begin() + made))
        << "failing " << failing;
    // Must also cope with a start that stopped halfway, when there may be a DirectInput but no
    // keyboard device, or neither.
    ReleaseInput();
    EXPECT_EQ(directInput, nullptr);
    EXPECT_EQ(keyboardDevice, nullptr);
    EXPECT_TRUE(mem.Errors().empty());
    platform::Uninstall();
  }
}

TEST(InputLifecycle, ReleaseInputUnacquiresAndReleasesAndIsSafeTwice) {
  MemoryPlatform mem;
  platform::Install(mem.Services());
  // Both pointers are still null here, and the call must get by without a device.
  ReleaseInput();  // nothing made yet
  ASSERT_TRUE(InitInput());
  mem.ClearLog();
  ReleaseInput();
  ReleaseInput();
  // Two calls leave one set of entries, so the second found nothing to release. The keyboard is
  // unacquired before its release, and goes before the DirectInput that created it.
  EXPECT_EQ(mem.Log(), (std::vector<std::string>{"Unacquire", "Release Keyboard",
                                                 "Release DirectInput"}));
  EXPECT_TRUE(mem.Errors().empty());
  // Comes before the end of the scope, where mem, which provides the installed services, is
  // destroyed.
  platform::Uninstall();
}

}  // namespace
