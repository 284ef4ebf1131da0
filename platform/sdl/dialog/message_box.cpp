#include "platform/sdl/dialog/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/dialog/dialog_font.h"
#include "platform/sdl/dialog/modal_dialog.h"
#include "platform/sdl/target.h"
#include "platform/sdl/text/messages.h"
#include "platform/sdl/text/text.h"

namespace platform::sdl {

namespace {

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The box's layout in dialog units: the text at the top left, the OK button centred under it.
constexpr int32_t MarginX = 10;
constexpr int32_t MarginTop = 10;
constexpr int32_t TextToButton = 10;
constexpr int32_t MarginBottom = 7;
constexpr int32_t ButtonWidth = 50;
constexpr int32_t ButtonHeight = 14;
constexpr int32_t MinimumTextWidth = 60;

// OK, Return, Space, Escape and the close box all end the box.
intptr_t MessageBoxProc(DialogHandle box, uint32_t message, uintptr_t wParam, intptr_t) {
  if ((message == msg::Command && wParam == MessageBoxOkId) || message == msg::Destroy) {
    EndDialog(box, MessageBoxOkId);
    return 1;
  }
  return 0;
}

// The box drawn by the platform alone, laid out around its text in the font it is drawn with
// (any font will do where none covers Japanese); false when it cannot be shown (no font).
bool RunMessageBox(const char* text, const char* caption, MessageQueue& queue) {
  DialogTemplate box{0, caption != nullptr ? caption : DefaultCaption, "", 9, 0, 0, 0, 0,
                     nullptr, 0};
  DialogFont font;
  if (!font.Open(box, true)) return false;
  int32_t textWidth = 0, textHeight = 0;
  font.MeasureStaticText(text, textWidth, textHeight);
  const int32_t width = std::max({textWidth, MinimumTextWidth, ButtonWidth}) + 2 * MarginX;
  const int32_t buttonTop = MarginTop + textHeight + TextToButton;
  const DialogControl controls[] = {
      {MessageBoxTextId, text, ControlKind::StaticText, false, false, MarginX, MarginTop,
       textWidth, textHeight},
      {MessageBoxOkId, "OK", ControlKind::DefaultPushButton, true, false,
       (width - ButtonWidth) / 2, buttonTop, ButtonWidth, ButtonHeight},
  };
  box.width = width;
  box.height = buttonTop + ButtonHeight + MarginBottom;
  box.controls = controls;
  box.controlCount = 2;
  const DialogOptions options{MessageBoxOkId, &font, true};
  return RunDialog(box, MessageBoxProc, queue, options) != -1;
}

}  // namespace

std::string MessageBoxLine(std::string_view programName, const char* text, const char* caption) {
  const std::string captionUtf8 = caption != nullptr ? SjisToUtf8(caption) : DefaultCaption;
  std::string line;
  if (!captionUtf8.empty()) line += OneLine(captionUtf8) + ": ";
  return ProgramLine(programName, line + OneLine(SjisToUtf8(text)));
}

void ShowMessageBox(const char* text, const char* caption, MessageQueue* queue) {
  std::fprintf(stderr, "%s\n", MessageBoxLine(ProgramName(), text, caption).c_str());
  std::fflush(stderr);
  // After a quit request the line is all: the box would close at once.
  if (queue == nullptr || queue->QuitRequested() ||
      (target::DrawsOwnMessageBoxes() && RunMessageBox(text, caption, *queue)))
    return;
  const std::string textUtf8 = SjisToUtf8(text);
  const std::string captionUtf8 = caption != nullptr ? SjisToUtf8(caption) : DefaultCaption;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(), nullptr);
}

}  // namespace platform::sdl
