// SPDX-License-Identifier: MIT
// Message boxes with an OK button. A message box cannot be seen in a run without a screen,
// so its text always goes to standard error as well, on one line.
//
// On the desktop the box is a small dialog drawn by the platform, as the screen-mode dialog
// is, with the same Japanese font: the caption as its title, the text (a line for each of its
// lines) and one OK button, the default. Return, Space, Escape, the close box and a click on
// OK close it. Only where no font at all is installed does SDL's own message box stand in for
// it. In a browser SDL's box (the browser's alert) always does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdl/window/message_queue.h"

namespace platform::sdl {

// The caption a message box gets when the game gives none.
constexpr const char* DefaultCaption = "Error";

// The ids of the box's controls.
constexpr int32_t MessageBoxOkId = 1;
constexpr int32_t MessageBoxTextId = -1;

// "<program>: <caption>: <text>" (UTF-8, line breaks as spaces, no newline at the end); with
// an empty caption "<program>: <text>". Texts are Shift-JIS; a null caption is the default.
std::string MessageBoxLine(std::string_view programName, const char* text, const char* caption);

// Writes the line, then shows the box until it is closed; events of other windows go on to
// the queue meanwhile. Without video (a null queue) the line is all there is, and where
// neither box can be shown as well.
void ShowMessageBox(const char* text, const char* caption, MessageQueue* queue);

}  // namespace platform::sdl
