// SPDX-License-Identifier: MIT
// Gamepads as a second keyboard, through the memory platform and the game's own polling:
// every pad direction and button must read exactly as the keys it stands for.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/shell_state.h"
#include "input/input.h"
#include "platform/gamepad.h"
#include "platform/memory/memory_platform.h"
#include "tests/input/input_fixture.h"

using platform::PadState;
using platform::memory::MemoryPlatform;

namespace {

std::string Describe(const InputSnapshot& s) {
  std::ostringstream out;
  out << "dir " << int(s.direction) << " A" << int(s.buttonA) << " B" << int(s.buttonB)
      << " C" << int(s.buttonC) << " D" << int(s.buttonD);
  return out.str();
}
// What the game can see of one poll: the current reading and its edges.
std::string Describe(const InputStateRecord& r) {
  return "current " + Describe(r.current) + ", pressed " + Describe(r.pressed);
}

PadState Dpad(bool up, bool down, bool left, bool right) {
  PadState pad;
  pad.dpadUp = up;
  pad.dpadDown = down;
  pad.dpadLeft = left;
  pad.dpadRight = right;
  return pad;
}
PadState Stick(int16_t x, int16_t y) {
  PadState pad;
  pad.leftX = x;
  pad.leftY = y;
  return pad;
}
PadState Buttons(bool south, bool west, bool start) {
  PadState pad;
  pad.south = south;
  pad.west = west;
  pad.start = start;
  return pad;
}

constexpr int16_t Full = 32767, FullNegative = -32768;
constexpr int16_t Edge = platform::StickDeadZone;  // 30 % of the travel: still at rest

class Gamepad : public InputFixture {
 protected:
  // One poll from rest with only this pad connected, and one with only these keys held.
  std::string PollPadFromRest(const PadState& pad) {
    mem.input.RemovePad(0);
    Poll();
    mem.input.SetPad(0, pad);
    const std::string reading = Describe(Poll());
    mem.input.RemovePad(0);
    return reading;
  }
  std::string PollKeysFromRest(const std::vector<uint8_t>& keys) {
    mem.input.RemovePad(0);
    Poll();
    return Describe(Poll(keys));
  }
};

TEST_F(Gamepad, DpadAndStickSteerAsTheArrowKeys) {
  struct Case {
    const char* what;
    PadState pad;
    std::vector<uint8_t> keys;  // the arrows that must read the same
    int direction;
  };
  const Case cases[] = {
      {"d-pad at rest", Dpad(false, false, false, false), {}, 5},
      {"d-pad up", Dpad(true, false, false, false), {key::Up}, 8},
      {"d-pad down", Dpad(false, true, false, false), {key::Down}, 2},
      {"d-pad left", Dpad(false, false, true, false), {key::Left}, 4},
      {"d-pad right", Dpad(false, false, false, true), {key::Right}, 6},
      {"d-pad up-left", Dpad(true, false, true, false), {key::Up, key::Left}, 7},
      {"d-pad up-right", Dpad(true, false, false, true), {key::Up, key::Right}, 9},
      {"d-pad down-left", Dpad(false, true, true, false), {key::Down, key::Left}, 1},
      {"d-pad down-right", Dpad(false, true, false, true), {key::Down, key::Right}, 3},
      {"d-pad up and down", Dpad(true, true, false, false), {key::Up, key::Down}, 2},
      {"d-pad left and right", Dpad(false, false, true, true), {key::Left, key::Right}, 6},
      {"d-pad all four", Dpad(true, true, true, true),
       {key::Up, key::Down, key::Left, key::Right}, 3},
      {"stick centred", Stick(0, 0), {}, 5},
      {"stick up", Stick(0, FullNegative), {key::Up}, 8},
      {"stick down", Stick(0, Full), {key::Down}, 2},
      {"stick left", Stick(FullNegative, 0), {key::Left}, 4},
      {"stick right", Stick(Full, 0), {key::Right}, 6},
      {"stick up-left", Stick(-20000, -20000), {key::Up, key::Left}, 7},
      {"stick up-right", Stick(20000, -20000), {key::Up, key::Right}, 9},
      {"stick down-left", Stick(-20000, 20000), {key::Down, key::Left}, 1},
      {"stick down-right", Stick(Full, Full), {key::Down, key::Right}, 3},
      // The dead zone: up to 30 % of the travel is rest, each axis on its own.
      {"stick right at the dead zone's edge", Stick(Edge, 0), {}, 5},
      {"stick right just past it", Stick(Edge + 1, 0), {key::Right}, 6},
      {"stick left at the dead zone's edge", Stick(-Edge, 0), {}, 5},
      {"stick left just past it", Stick(-Edge - 1, 0), {key::Left}, 4},
      {"stick up at the dead zone's edge", Stick(0, -Edge), {}, 5},
      {"stick up just past it", Stick(0, -Edge - 1), {key::Up}, 8},
      {"stick down just past it", Stick(0, Edge + 1), {key::Down}, 2},
      {"stick slightly off centre both ways", Stick(9000, -9000), {}, 5},
      {"stick right and a little down: no diagonal", Stick(Full, Edge), {key::Right}, 6},
      {"stick up and a little left: no diagonal", Stick(-Edge, FullNegative), {key::Up}, 8},
      {"stick both axes just past it", Stick(-Edge - 1, -Edge - 1), {key::Up, key::Left}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fromPad = PollPadFromRest(c.pad);
    EXPECT_EQ(fromPad, PollKeysFromRest(c.keys));
    EXPECT_EQ(InputState.current.direction, c.direction);
  }
}

TEST_F(Gamepad, DpadAndStickOfOnePadAddUpLikeArrowKeys) {
  struct Case {
    const char* what;
    PadState pad;
    std::vector<uint8_t> keys;
  };
  PadState upAndStickRight = Dpad(true, false, false, false);
  upAndStickRight.leftX = Full;
  PadState leftAndStickRight = Dpad(false, false, true, false);
  leftAndStickRight.leftX = Full;
  PadState downAndStickUp = Dpad(false, true, false, false);
  downAndStickUp.leftY = FullNegative;
  const Case cases[] = {
      {"d-pad up, stick right", upAndStickRight, {key::Up, key::Right}},
      {"d-pad left, stick right", leftAndStickRight, {key::Left, key::Right}},
      {"d-pad down, stick up", downAndStickUp, {key::Up, key::Down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PollPadFromRest(c.pad), PollKeysFromRest(c.keys));
  }
}

TEST_F(Gamepad, ButtonsAndTheirEdgesAsTheirKeys) {
  // The same run of polls once from a pad and once from the keys it stands for; every
  // poll must read the same, edges included.
  struct Step {
    PadState pad;
    std::vector<uint8_t> keys;
  };
  PadState southAndLeft = Buttons(true, false, false);
  southAndLeft.dpadLeft = true;
  const std::vector<Step> steps = {
      {Buttons(false, false, false), {}},
      {Buttons(true, false, false), {key::Return}},  // edge
      {Buttons(true, false, false), {key::Return}},  // held: none
      {Buttons(true, false, true), {key::Return}},   // Start while south is held: none
      {Buttons(false, false, true), {key::Return}},  // south let go, Start still held
      {Buttons(false, false, false), {}},
      {Buttons(false, false, true), {key::Return}},  // Start alone: an edge
      {Buttons(false, true, true), {key::Return, key::X}},  // west: an edge for B
      {Buttons(false, true, false), {key::X}},
      {Buttons(false, false, false), {}},
      {southAndLeft, {key::Return, key::Left}},
      {Buttons(false, true, false), {key::X}},
  };
  std::vector<std::string> fromPad, fromKeys;
  mem.input.SetPad(0, {});
  for (const Step& s : steps) {
    mem.input.SetPad(0, s.pad);
    fromPad.push_back(Describe(Poll()));
  }
  mem.input.RemovePad(0);
  InputState = {};
  for (const Step& s : steps) fromKeys.push_back(Describe(Poll(s.keys)));
  EXPECT_EQ(fromPad, fromKeys);
  // And the run says what it should: the south button's first press is an edge for A.
  ASSERT_EQ(fromPad.size(), steps.size());
  EXPECT_EQ(fromPad[1], "current dir 5 A1 B0 C0 D0, pressed dir 5 A1 B0 C0 D0");
  EXPECT_EQ(fromPad[3], "current dir 5 A1 B0 C0 D0, pressed dir 5 A0 B0 C0 D0");
  EXPECT_EQ(fromPad[7], "current dir 5 A1 B1 C0 D0, pressed dir 5 A0 B1 C0 D0");
  EXPECT_EQ(fromPad[10], "current dir 4 A1 B0 C0 D0, pressed dir 4 A1 B0 C0 D0");
}

TEST_F(Gamepad, PadAndKeyboardTogetherAreTwoKeysHeldTogether) {
  struct Case {
    const char* what;
    std::vector<uint8_t> keyboard;
    PadState pad;
    std::vector<uint8_t> same;  // the keys alone that read the same
  };
  const Case cases[] = {
      {"Up key, d-pad right", {key::Up}, Dpad(false, false, false, true),
       {key::Up, key::Right}},
      {"Left key, stick right", {key::Left}, Stick(Full, 0), {key::Left, key::Right}},
      {"Down key, stick up-left", {key::Down}, Stick(FullNegative, FullNegative),
       {key::Up, key::Down, key::Left}},
      {"Z key, south button", {key::Z}, Buttons(true, false, false), {key::Z, key::Return}},
      {"Right key, west button", {key::Right}, Buttons(false, true, false),
       {key::Right, key::X}},
      {"C and V keys, Start", {key::C, key::V}, Buttons(false, false, true),
       {key::C, key::V, key::Return}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mem.input.RemovePad(0);
    Poll();
    mem.input.SetPad(0, c.pad);
    const std::string together = Describe(Poll(c.keyboard));
    EXPECT_EQ(together, PollKeysFromRest(c.same));
  }

  // A button held on one and pressed on the other gives one edge only, either way round.
  mem.input.RemovePad(0);
  Poll();
  EXPECT_EQ(Poll({key::Z}).pressed.buttonA, 1);
  mem.input.SetPad(0, Buttons(true, false, false));
  EXPECT_EQ(Poll({key::Z}).pressed.buttonA, 0);
  EXPECT_EQ(Poll().pressed.buttonA, 0);  // Z let go, the pad still holds it
  EXPECT_EQ(Poll({key::Return}).current.buttonA, 1);
  mem.input.SetPad(0, {});
  EXPECT_EQ(Poll().current.buttonA, 0);

  // Two pads are two more keyboards.
  mem.input.SetPad(0, Dpad(false, false, true, false));
  mem.input.SetPad(3, Stick(0, FullNegative));
  EXPECT_EQ(Poll().current.direction, 7);
  mem.input.RemovePad(3);
  EXPECT_EQ(Poll().current.direction, 4);
}

TEST_F(Gamepad, UnpluggingReleasesWhatThePadHeld) {
  PadState pad = Dpad(false, false, false, true);
  pad.south = true;
  mem.input.SetPad(0, pad);
  Poll();
  const InputStateRecord& first = Poll();
  EXPECT_EQ(first.current.direction, 6);
  EXPECT_EQ(first.current.buttonA, 1);
  mem.input.RemovePad(0);
  EXPECT_EQ(Describe(Poll()), "current dir 5 A0 B0 C0 D0, pressed dir 5 A0 B0 C0 D0");
  // The keyboard goes on as before, and a pad plugged in again gives fresh edges.
  EXPECT_EQ(Poll({key::Up}).current.direction, 8);
  Poll();
  mem.input.SetPad(1, pad);
  EXPECT_EQ(Describe(Poll()), "current dir 6 A1 B0 C0 D0, pressed dir 6 A1 B0 C0 D0");
}

TEST(PadKeys, EachControlSetsItsKeyAndNothingElse) {
  struct Case {
    const char* what;
    PadState pad;
    std::set<int> codes;
  };
  PadState all = Dpad(true, true, true, true);
  all.south = all.west = all.start = true;
  const Case cases[] = {
      {"nothing", {}, {}},
      {"d-pad up", Dpad(true, false, false, false), {0xC8}},
      {"d-pad down", Dpad(false, true, false, false), {0xD0}},
      {"d-pad left", Dpad(false, false, true, false), {0xCB}},
      {"d-pad right", Dpad(false, false, false, true), {0xCD}},
      {"stick up-right", Stick(Full, FullNegative), {0xC8, 0xCD}},
      {"south", Buttons(true, false, false), {0x1C}},
      {"west", Buttons(false, true, false), {0x2D}},
      {"start", Buttons(false, false, true), {0x1C}},
      {"everything", all, {0xC8, 0xD0, 0xCB, 0xCD, 0x1C, 0x2D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t keys[256] = {};
    platform::AddPadKeys(c.pad, keys);
    std::set<int> set;
    for (int code = 0; code < 256; ++code) {
      if (keys[code] == 0) continue;
      EXPECT_EQ(keys[code], 0x80) << code;
      set.insert(code);
    }
    EXPECT_EQ(set, c.codes);
  }
  // Merging keeps what the keyboard already holds.
  uint8_t keys[256] = {};
  keys[0x2C] = 0x80;
  keys[0xC8] = 0x80;
  platform::AddPadKeys(Dpad(true, false, false, false), keys);
  EXPECT_EQ(keys[0x2C], 0x80);
  EXPECT_EQ(keys[0xC8], 0x80);
}

}  // namespace
