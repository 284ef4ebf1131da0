/*
 * Keeps one process-wide list of open SDL controllers, shared by a count of users. The first
 * StartGamepads starts the subsystem and opens what is plugged in, and the last StopGamepads
 * closes it all. In between, HandleGamepadEvent keeps the list in step with plugging, and
 * AddGamepadKeys reads each attached pad and merges its keys into the caller's buffer. Each start
 * needs its own stop.
 */
#include "platform/sdl/input/gamepad.h"

#include <algorithm>
#include <vector>

namespace platform::sdl {

namespace {

struct Pads {
  int users = 0;
  // Owned here: each handle is closed once, on removal or by the last stop.
  std::vector<SDL_GameController*> open;
};
Pads& State() {
  static Pads pads;
  return pads;
}

// Compares instance ids, which stay with a pad while it is connected; device indices shift as pads
// come and go.
bool IsOpen(SDL_JoystickID instance) {
  for (SDL_GameController* controller : State().open)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instance)
      return true;
  return false;
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL also queues an added event for pads present at the start, which StartGamepads has opened
  // already. Without this check they would be listed twice.
  if (instance < 0 || IsOpen(instance)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller != nullptr) State().open.push_back(controller);
}

void ClosePad(SDL_JoystickID instance) {
  std::vector<SDL_GameController*>& open = State().open;
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
      SDL_GameControllerClose(*it);
      open.erase(it);
      // The erase invalidates the iterator, so the loop must not go on.
      return;
    }
  }
}

}  // namespace

void StartGamepads() {
  Pads& pads = State();
  if (pads.users++ > 0) return;
  // Buttons by where they sit (south, west), whatever a pad's maker prints on them; a user
  // can still ask for the labels with the environment variable of the same name.
  SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_DEFAULT);
  // The user stays counted on failure, so the matching StopGamepads still balances.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  pads.open.reserve(8);  // plugging pads in while playing allocates nothing as a rule
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) OpenPad(index);
}

void StopGamepads() {
  Pads& pads = State();
  // A stop without a start is ignored and cannot take the count below zero.
  if (pads.users == 0 || --pads.users > 0) return;
  for (SDL_GameController* controller : pads.open) SDL_GameControllerClose(controller);
  pads.open.clear();
  // The start may have failed, and then there is nothing to quit.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleGamepadEvent(const SDL_Event& event) {
  if (State().users == 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    OpenPad(event.cdevice.which);  // a device index
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    ClosePad(event.cdevice.which);  // an instance id
  }
}

PadState ReadPad(SDL_GameController* controller) {
  PadState pad;
  const auto held = [controller](SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(controller, button) != 0;
  };
  pad.dpadUp = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.dpadDown = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.dpadLeft = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad.dpadRight = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad.south = held(SDL_CONTROLLER_BUTTON_A);
  pad.west = held(SDL_CONTROLLER_BUTTON_X);
  pad.start = held(SDL_CONTROLLER_BUTTON_START);
  // Raw axis values from -32768 to 32767, with down positive on the Y axis; no dead zone is
  // applied here.
  pad.leftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  pad.leftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
  return pad;
}

void AddGamepadKeys(uint8_t keys[256]) {
  for (SDL_GameController* controller : State().open) {
    // A pad that went away before its removal was pumped holds nothing.
    if (!SDL_GameControllerGetAttached(controller)) continue;
    AddPadKeys(ReadPad(controller), keys);
  }
}

int OpenGamepadCount() { return static_cast<int>(State().open.size()); }

}  // namespace platform::sdl
