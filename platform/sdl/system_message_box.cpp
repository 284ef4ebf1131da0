/*
 * Reports a message on standard error first, and then in an SDL error box if there is video, so
 * the text is not lost without a display.
 */
#include "platform/sdl/system_message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_platform.h"

namespace platform::sdl {

namespace {

// Line breaks become spaces to keep the report on one line; the box shows the text with its
// breaks.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::string MessageBoxLine(const char* text, const char* caption) {
  const std::string captionUtf8 = caption != nullptr ? SjisToUtf8(caption) : DefaultCaption;
  std::string line = "nakrulen: ";
  // An empty caption adds no stray colon.
  if (!captionUtf8.empty()) line += OneLine(captionUtf8) + ": ";
  return line + OneLine(SjisToUtf8(text));
}

void ShowMessageBox(const char* text, const char* caption, bool videoAvailable) {
  std::fprintf(stderr, "%s\n", MessageBoxLine(text, caption).c_str());
  std::fflush(stderr);
  if (!videoAvailable) return;
  const std::string textUtf8 = SjisToUtf8(text);
  const std::string captionUtf8 = caption != nullptr ? SjisToUtf8(caption) : DefaultCaption;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(), nullptr);
}

}  // namespace platform::sdl
