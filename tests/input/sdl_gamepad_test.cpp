// SPDX-License-Identifier: MIT
// Gamepads through SDL, with SDL's virtual controllers standing in for real ones: plugged in
// before and during play, read by the game's own polling through the SDL keyboard device,
// and unplugged. The platform runs on SDL's dummy video driver, so no display is needed; its
// message pump is what hands the plug events over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/state/shell_state.h"
#include "input/input.h"
#include "platform/sdl/input/gamepad.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/game_globals.h"

namespace {

class SdlGamepad : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    system_ = platform::sdl::CreatePlatform();
    platform::Install(system_->Services());
    ResetAppState();
    InputState = {};
    // The virtual controllers need the joystick subsystem before the game starts its own.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    while (!pads_.empty()) Unplug(0);
    ReleaseInput();
    EXPECT_EQ(platform::sdl::OpenGamepadCount(), 0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    platform::Uninstall();
    system_.reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ResetGameGlobals();
  }

  // Runs the window pump, as the frame loop does between steps.
  void Pump() {
    platform::Message message;
    while (platform::Windows().PeekMessage(message)) {
    }
  }
  // Plugs in a virtual controller with every button and axis; returns its number here.
  int Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    pads_.push_back(joystick);
    Pump();
    return static_cast<int>(pads_.size()) - 1;
  }
  void Unplug(int pad) {
    SDL_Joystick* joystick = pads_[pad];
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    pads_.erase(pads_.begin() + pad);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
        SDL_JoystickDetachVirtual(index);
        break;
      }
    }
    Pump();
  }
  void Button(int pad, SDL_GameControllerButton button, bool held) {
    SDL_JoystickSetVirtualButton(pads_[pad], button, held ? 1 : 0);
  }
  void Axis(int pad, SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(pads_[pad], axis, value);
  }
  // One step's reading: pump, then poll.
  const InputStateRecord& Step() {
    Pump();
    PollInput(0, 0);
    return InputState;
  }

  std::unique_ptr<platform::sdl::SdlPlatform> system_;
  std::vector<SDL_Joystick*> pads_;
};

TEST_F(SdlGamepad, APadPluggedInWhilePlayingSteersFiresAndLetsGoWhenUnplugged) {
  ASSERT_TRUE(InitInput());
  Step();
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 0);
  const int pad = Plug();
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 1);

  struct Case {
    const char* what;
    std::vector<SDL_GameControllerButton> buttons;
    int16_t x, y;
    int direction, a, b;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0, 5, 0, 0},
      {"d-pad up", {SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 0, 8, 0, 0},
      {"d-pad down-left", {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
       0, 0, 1, 0, 0},
      {"stick right", {}, 32767, 0, 6, 0, 0},
      {"stick up-left", {}, -32768, -32768, 7, 0, 0},
      {"stick inside the dead zone", {}, 9000, -9000, 5, 0, 0},
      {"south button", {SDL_CONTROLLER_BUTTON_A}, 0, 0, 5, 1, 0},
      {"start", {SDL_CONTROLLER_BUTTON_START}, 0, 0, 5, 1, 0},
      {"west button", {SDL_CONTROLLER_BUTTON_X}, 0, 0, 5, 0, 1},
      {"east and north buttons do nothing", {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y},
       0, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SDL_GameControllerButton button : c.buttons) Button(pad, button, true);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.x);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.y);
    const InputStateRecord& r = Step();
    EXPECT_EQ(r.current.direction, c.direction);
    EXPECT_EQ(r.current.buttonA, c.a);
    EXPECT_EQ(r.current.buttonB, c.b);
    EXPECT_EQ(r.pressed.buttonA, c.a);  // each case starts from rest
    for (SDL_GameControllerButton button : c.buttons) Button(pad, button, false);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(Step().current.direction, 5);
  }

  // Held while it is unplugged: released in the next step.
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Button(pad, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Step().current.direction, 6);
  Unplug(pad);
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 0);
  const InputStateRecord& after = Step();
  EXPECT_EQ(after.current.direction, 5);
  EXPECT_EQ(after.current.buttonA, 0);
}

TEST_F(SdlGamepad, PadsAlreadyThereAtStartAndTwoPadsTogether) {
  const int first = Plug();  // before the game's input exists
  ASSERT_TRUE(InitInput());
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 1);
  const int second = Plug();
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 2);
  Step();  // the start-up events of the first pad do not open it twice
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 2);

  Button(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Axis(second, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  EXPECT_EQ(Step().current.direction, 7);
  Unplug(first);
  EXPECT_EQ(platform::sdl::OpenGamepadCount(), 1);
  EXPECT_EQ(Step().current.direction, 8);  // the other pad still steers
}

}  // namespace
