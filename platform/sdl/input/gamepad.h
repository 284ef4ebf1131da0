// SPDX-License-Identifier: MIT
// Gamepads over SDL's game controller API, read as a second keyboard (platform/gamepad.h).
// The keyboard device starts them and merges them into its key state; the event pump hands
// over the events that plug a pad in or out.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/gamepad.h"

namespace platform::sdl {

// Starts SDL's game controller subsystem for one more user and opens the pads already
// plugged in. Without the subsystem there are simply no pads.
void StartGamepads();
// One user fewer; the last one closes every pad and stops the subsystem.
void StopGamepads();
// Opens the pad of SDL_CONTROLLERDEVICEADDED, closes the one of SDL_CONTROLLERDEVICEREMOVED;
// any other event, or any event while no one uses pads, is ignored.
void HandleGamepadEvent(const SDL_Event& event);
// ORs the keys every open pad holds into the 256-byte key state.
void AddGamepadKeys(uint8_t keys[256]);
// How many pads are open.
int OpenGamepadCount();
// What an SDL game controller holds.
PadState ReadPad(SDL_GameController* controller);

}  // namespace platform::sdl
