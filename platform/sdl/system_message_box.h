// Message boxes with an OK button. A message box cannot be seen in a run without a screen,
// so its text always goes to standard error as well, on one line.
#pragma once

#include <string>

namespace platform::sdl {

// The caption a message box gets when the game gives none.
constexpr const char* DefaultCaption = "Error";

// "nakrulen: <caption>: <text>" (UTF-8, line breaks as spaces, no newline at the end); with
// an empty caption "nakrulen: <text>". Texts are Shift-JIS; a null caption is the default.
std::string MessageBoxLine(const char* text, const char* caption);

void ShowMessageBox(const char* text, const char* caption, bool videoAvailable);

}  // namespace platform::sdl
