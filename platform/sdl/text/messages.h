// SPDX-License-Identifier: MIT
// The lines the platform writes on standard error for a problem a user can fix (no display, no
// audio device, no Japanese font): each begins with the name of the program, as whoever
// installs the platform gives it (CreatePlatform, CreateOffscreenGraphics; a tool that uses
// the free functions alone sets it here). Without a name the lines are the text alone.
#pragma once

#include <string>
#include <string_view>

namespace platform::sdl {

void SetProgramName(std::string name);
const std::string& ProgramName();

// "<programName>: <text>", or the text alone for an empty name.
std::string ProgramLine(std::string_view programName, std::string_view text);

// ProgramLine of the program's name and the text, and a newline, on standard error at once.
void TellUser(std::string_view text);

}  // namespace platform::sdl
