// The modal dialog: a small SDL window of its own, laid out from the dialog's description in
// dialog units and drawn here (push buttons, group box, radio buttons), worked with the mouse
// and the keyboard as dialogs are:
//   Tab / Shift-Tab  next / previous tab stop (the push buttons, each radio group as one)
//   arrow keys       next / previous control of the group; a radio button gets selected
//   Space            presses the focused control
//   Enter            presses the focused push button, else the default push button
//   Escape           nothing, unless the dialog's options give it a command (a message box)
// Pressing a push button or a radio button sends Command with its id to the dialog procedure
// (an automatic radio button first checks itself and clears the others of its group).
// Closing the window through the window manager sends Destroy. The dialog takes the keyboard
// focus when it appears and gives it back to the window that had it when it goes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

#include "platform/dialog.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl {

// How dialog units become pixels for a dialog font: a horizontal unit is a quarter of the
// font's average character width, a vertical one an eighth of its height. The whole dialog is
// then drawn `scale` times as large, so that it stays legible on today's screens.
struct DialogUnits {
  int32_t baseX = 6;   // average character width of the dialog font, in pixels
  int32_t baseY = 12;  // character height
  int32_t scale = 2;
  int32_t X(int32_t units) const;  // in scaled pixels
  int32_t Y(int32_t units) const;
  // The fewest units that cover so many scaled pixels; 0 where a unit makes no pixel.
  int32_t UnitsX(int32_t pixels) const;
  int32_t UnitsY(int32_t pixels) const;
};

// The dialog font is drawn at this size (pixels, before scaling): 9 points at 96 dpi.
constexpr int32_t DialogFontPixels = 12;
constexpr int32_t DialogScale = 2;

// The dialog's font at the size it is drawn, and the dialog units it makes.
class DialogFont {
 public:
  DialogFont() { units_.scale = DialogScale; }
  ~DialogFont();
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;

  // The face the dialog asks for, else a Japanese gothic, else (with anyFont) any font.
  // False when there is none; the units then stay those of a 12-pixel font.
  bool Open(const DialogTemplate& dialog, bool anyFont);
  const DialogUnits& Units() const { return units_; }
  // The size in dialog units of a static text (Shift-JIS), a line for each of its lines;
  // 0 x 0 for none or without a font.
  void MeasureStaticText(const char* text, int32_t& width, int32_t& height) const;
  // A control's text (UTF-8) in ink (a static text a line for each of its lines); null for
  // none or without a font.
  SDL_Surface* Render(const std::string& utf8, ControlKind kind) const;

 private:
  TTF_Font* font_ = nullptr;
  bool ttfStarted_ = false;
  DialogUnits units_;
};

// What a dialog of the platform's own (the message box) does beyond the screen-mode dialog.
struct DialogOptions {
  // Escape presses the command of this id, as a cancel button would; 0: Escape does nothing.
  int32_t escapeCommand = 0;
  // The font, already open, when the dialog was laid out in it (the message box fits itself
  // to its text); it must outlive the dialog. Null: the dialog opens its own, a Japanese one,
  // and where there is none it is shown without its texts.
  const DialogFont* font = nullptr;
  // A dialog window to the window manager (the screen-mode dialog is a normal one).
  bool dialogWindow = false;
};

// Runs the dialog until its procedure calls EndDialog and returns that value; -1 when the
// dialog cannot be shown, or when its window was closed and the procedure did not end it.
// Events of other windows go on to the message queue.
intptr_t RunDialog(const DialogTemplate& dialog, DialogProc proc, MessageQueue& queue,
                   const DialogOptions& options = {});
void EndDialog(DialogHandle dialog, intptr_t result);
void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked);
// Of the running dialog: a control's rectangle in window pixels (false for an unknown id) and
// whether a radio button is checked.
bool DialogControlRect(DialogHandle dialog, int32_t id, SDL_Rect& rect);
bool IsDialogButtonChecked(DialogHandle dialog, int32_t id);

}  // namespace platform::sdl
