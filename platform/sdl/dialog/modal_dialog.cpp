#include "platform/sdl/dialog/modal_dialog.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdl/target.h"
#include "platform/sdl/text/text.h"

namespace platform::sdl {

namespace {

// Scaled pixels of so many units, `perBase` of which make `base` pixels.
int32_t PixelsOf(int32_t units, int32_t base, int32_t perBase, int32_t scale) {
  return static_cast<int32_t>(std::lround(units * static_cast<double>(base) / perBase)) * scale;
}

// The fewest units whose pixels (PixelsOf) reach `pixels`: u units round to at least the
// n = ceil(pixels / scale) pixels before scaling once u * base / perBase >= n - 1/2. Where a
// unit makes no pixel (a base or a scale of 0 or less, as a tiny font gives) none do: 0.
int32_t UnitsCovering(int32_t pixels, int32_t base, int32_t perBase, int32_t scale) {
  if (pixels <= 0 || base <= 0 || scale <= 0) return 0;
  const int64_t unscaled = (int64_t{pixels} + scale - 1) / scale;
  const int64_t numerator = (2 * unscaled - 1) * perBase, denominator = 2 * int64_t{base};
  return static_cast<int32_t>(std::min<int64_t>((numerator + denominator - 1) / denominator,
                                                std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t DialogUnits::X(int32_t units) const { return PixelsOf(units, baseX, 4, scale); }
int32_t DialogUnits::Y(int32_t units) const { return PixelsOf(units, baseY, 8, scale); }
int32_t DialogUnits::UnitsX(int32_t pixels) const { return UnitsCovering(pixels, baseX, 4, scale); }
int32_t DialogUnits::UnitsY(int32_t pixels) const { return UnitsCovering(pixels, baseY, 8, scale); }

namespace {

struct Colour {
  Uint8 r, g, b;
};
// The classic three-dimensional control colours.
constexpr Colour Face{212, 208, 200};
constexpr Colour Highlight{255, 255, 255};
constexpr Colour Shadow{128, 128, 128};
constexpr Colour DarkShadow{64, 64, 64};
constexpr Colour Ink{0, 0, 0};

// Pixel sizes before scaling.
constexpr int RadioGlyph = 12;      // the radio button's circle
constexpr int RadioTextGap = 4;     // from the circle to the text
constexpr int GroupTextIndent = 7;  // of the group box's title from its left edge

}  // namespace

DialogFont::~DialogFont() {
  if (font_ != nullptr) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

bool DialogFont::Open(const DialogTemplate& dialog, bool anyFont) {
  if (TTF_Init() != 0) return false;
  ttfStarted_ = true;
  std::string file = FindJapaneseFont(SjisToUtf8(dialog.fontFace), true);
  if (file.empty() && anyFont) file = FindAnyFont();
  if (file.empty()) return false;
  // Points at 96 dots per inch, as the dialog was laid out for.
  const int points = dialog.fontPoints > 0 && dialog.fontPoints < 100 ? dialog.fontPoints : 9;
  const int pixels = (points * 96 + 36) / 72;
  TTF_Font* metrics = TTF_OpenFont(file.c_str(), pixels);
  if (metrics == nullptr) return false;
  int width = 0, height = 0;
  if (TTF_SizeUTF8(metrics, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width,
                   &height) == 0 &&
      width > 0) {
    units_.baseX = (width / 26 + 1) / 2;
    units_.baseY = TTF_FontHeight(metrics);
  }
  TTF_CloseFont(metrics);
  font_ = TTF_OpenFont(file.c_str(), pixels * units_.scale);
  return font_ != nullptr;
}

SDL_Surface* DialogFont::Render(const std::string& utf8, ControlKind kind) const {
  if (font_ == nullptr || utf8.empty()) return nullptr;
  const SDL_Color ink{Ink.r, Ink.g, Ink.b, 255};
  if (kind != ControlKind::StaticText) return TTF_RenderUTF8_Blended(font_, utf8.c_str(), ink);
  // Lines end at "\n" or "\r\n"; a width of 0 breaks them there only.
  std::string lines = utf8;
  std::erase(lines, '\r');
  return TTF_RenderUTF8_Blended_Wrapped(font_, lines.c_str(), ink, 0);
}

void DialogFont::MeasureStaticText(const char* text, int32_t& width, int32_t& height) const {
  width = height = 0;
  SDL_Surface* surface = Render(SjisToUtf8(text), ControlKind::StaticText);
  if (surface == nullptr) return;  // no text takes no room
  width = units_.UnitsX(surface->w);
  height = units_.UnitsY(surface->h);
  SDL_FreeSurface(surface);
}

namespace {

struct Control {
  DialogControl description;
  std::string text;  // UTF-8
  SDL_Rect rect{};
  int group = 0;
  bool checked = false;
  SDL_Texture* label = nullptr;
  int labelWidth = 0, labelHeight = 0;

  bool IsPushButton() const {
    return description.kind == ControlKind::PushButton ||
           description.kind == ControlKind::DefaultPushButton;
  }
  bool IsRadio() const { return description.kind == ControlKind::AutoRadioButton; }
  bool CanFocus() const { return IsPushButton() || IsRadio(); }
};

SDL_Rect Inset(SDL_Rect rect, int by) {
  return SDL_Rect{rect.x + by, rect.y + by, rect.w - 2 * by, rect.h - 2 * by};
}

bool Inside(const SDL_Rect& rect, int x, int y) {
  return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

class Dialog {
 public:
  Dialog(const DialogTemplate& dialog, DialogProc proc, MessageQueue& queue,
         const DialogOptions& options)
      : template_(dialog), proc_(proc), queue_(queue), options_(options) {}
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  bool Open();
  intptr_t Run();
  DialogHandle Handle() const { return handle_; }
  void End(intptr_t result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
  }
  void Check(int32_t id, bool checked);
  const Control* Find(int32_t id) const {
    for (const Control& control : controls_)
      if (control.description.id == id) return &control;
    return nullptr;
  }

 private:
  void Layout();
  void MakeLabels();
  void OnEvent(const SDL_Event& event);
  void OnKey(const SDL_KeyboardEvent& key);
  void OnMouse(const SDL_Event& event);
  void SendDestroy();
  intptr_t Send(uint32_t message, uintptr_t wParam) {
    return proc_ != nullptr ? proc_(handle_, message, wParam, 0) : 0;
  }

  // Focus and selection.
  int FirstTabStop() const;
  bool IsTabStop(int index) const;
  int StopOf(int index) const;  // the tab stop a control belongs to
  void MoveTab(bool backwards);
  void MoveInGroup(bool backwards);
  void Press(int index);
  void SetFocus(int index) {
    if (index != focus_) dirty_ = true;
    focus_ = index;
  }
  int DefaultButton() const;
  int HitTest(int x, int y) const;

  // Drawing.
  void Draw();
  void SetColour(Colour colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
  }
  void Fill(const SDL_Rect& rect, Colour colour);
  void Bevel(const SDL_Rect& rect, Colour topLeft, Colour bottomRight);
  void Outline(const SDL_Rect& rect, Colour colour);
  void DottedOutline(const SDL_Rect& rect);
  void DrawLabel(const Control& control, int x, int y);
  void DrawPushButton(int index);
  void DrawRadio(int index);
  void DrawGroupBox(const Control& control);

  const DialogTemplate& template_;
  DialogProc proc_;
  MessageQueue& queue_;
  DialogOptions options_;
  DialogFont ownFont_;
  const DialogFont* font_ = &ownFont_;  // options_.font when given
  DialogUnits units_;
  std::vector<Control> controls_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Uint32 focusBefore_ = 0;  // the window that had the keyboard focus before the dialog
  DialogHandle handle_ = 0;
  int focus_ = -1;
  int pressed_ = -1;  // the control the mouse button went down on
  bool pressedInside_ = false;
  bool dirty_ = true;
  bool ended_ = false;
  bool destroySent_ = false;
  intptr_t result_ = -1;
};

Dialog* activeDialog = nullptr;

// What the target readies for a dialog's window, for as long as it lives.
struct DialogSurface {
  DialogSurface() { target::DialogOpening(); }
  ~DialogSurface() { target::DialogClosed(); }
  DialogSurface(const DialogSurface&) = delete;
  DialogSurface& operator=(const DialogSurface&) = delete;
};

Dialog::~Dialog() {
  for (Control& control : controls_)
    if (control.label != nullptr) SDL_DestroyTexture(control.label);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    // The focus goes back to the window of ours that had it, if it is still there.
    if (SDL_Window* before = SDL_GetWindowFromID(focusBefore_);
        before != nullptr && before != window_)
      SDL_SetWindowInputFocus(before);
    SDL_DestroyWindow(window_);
  }
}

void Dialog::Layout() {
  const int count = template_.controls != nullptr ? std::max(0, template_.controlCount) : 0;
  int group = 0;
  for (int i = 0; i < count; ++i) {
    Control control;
    control.description = template_.controls[i];
    control.text = SjisToUtf8(control.description.text);
    const DialogControl& d = control.description;
    control.rect = SDL_Rect{units_.X(d.x), units_.Y(d.y), units_.X(d.width), units_.Y(d.height)};
    if (d.group && i > 0) ++group;
    control.group = group;
    controls_.push_back(control);
  }
}

void Dialog::MakeLabels() {
  for (Control& control : controls_) {
    SDL_Surface* surface = font_->Render(control.text, control.description.kind);
    if (surface == nullptr) continue;
    control.label = SDL_CreateTextureFromSurface(renderer_, surface);
    control.labelWidth = surface->w;
    control.labelHeight = surface->h;
    SDL_FreeSurface(surface);
  }
}

bool Dialog::Open() {
  if (options_.font != nullptr) {
    font_ = options_.font;
  } else if (!ownFont_.Open(template_, false)) {
    std::fputs(
        "nakrulen: no Japanese font found for the screen-mode dialog; install one "
        "(e.g. fonts-ipafont-gothic)\n",
        stderr);
  }
  units_ = font_->Units();
  Layout();
  const std::string title = SjisToUtf8(template_.title);
  if (options_.dialogWindow) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, units_.X(template_.width)),
                             std::max(1, units_.Y(template_.height)), SDL_WINDOW_HIDDEN);
  if (options_.dialogWindow) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  if (window_ == nullptr) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  handle_ = SDL_GetWindowID(window_);
  MakeLabels();
  focus_ = FirstTabStop();
  return true;
}

intptr_t Dialog::Run() {
  Send(msg::InitDialog, 0);
  if (ended_) return result_;
  // Shown, the window takes the keyboard focus (SDL activates it, also where no window
  // manager would); it gives it back when it goes.
  if (SDL_Window* before = SDL_GetKeyboardFocus(); before != nullptr)
    focusBefore_ = SDL_GetWindowID(before);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  while (!ended_) {
    if (dirty_) Draw();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 100)) continue;
    OnEvent(event);
    while (!ended_ && SDL_PollEvent(&event)) OnEvent(event);
  }
  return result_;
}

void Dialog::Check(int32_t id, bool checked) {
  for (Control& control : controls_) {
    if (control.description.id == id && control.IsRadio() && control.checked != checked) {
      control.checked = checked;
      dirty_ = true;
    }
  }
}

void Dialog::SendDestroy() {
  if (destroySent_) return;
  destroySent_ = true;
  Send(msg::Destroy, 0);
  // The window is gone; a procedure that did not end the dialog gets a failed one.
  End(-1);
}

void Dialog::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      SendDestroy();
      queue_.Translate(event);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != handle_) break;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) SendDestroy();
      dirty_ = true;
      return;
    case SDL_KEYDOWN:
      if (event.key.windowID != handle_ && event.key.windowID != 0) break;
      OnKey(event.key);
      return;
    case SDL_KEYUP:
      if (event.key.windowID != handle_ && event.key.windowID != 0) break;
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != handle_) break;
      OnMouse(event);
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != handle_) break;
      OnMouse(event);
      return;
    default:
      break;
  }
  queue_.Translate(event);
}

void Dialog::OnKey(const SDL_KeyboardEvent& key) {
  const bool repeat = key.repeat != 0;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_TAB:
      MoveTab((key.keysym.mod & KMOD_SHIFT) != 0);
      break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_UP:
      MoveInGroup(true);
      break;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_DOWN:
      MoveInGroup(false);
      break;
    case SDL_SCANCODE_SPACE:
      if (!repeat && focus_ >= 0) Press(focus_);
      break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      if (repeat) break;
      if (focus_ >= 0 && controls_[focus_].IsPushButton())
        Press(focus_);
      else if (const int button = DefaultButton(); button >= 0)
        Press(button);
      break;
    case SDL_SCANCODE_ESCAPE:
      if (!repeat && options_.escapeCommand != 0)
        Send(msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(options_.escapeCommand)));
      break;
    default:
      break;
  }
}

void Dialog::OnMouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    if (pressed_ < 0) return;
    const bool inside = Inside(controls_[pressed_].rect, event.motion.x, event.motion.y);
    if (inside != pressedInside_) dirty_ = true;
    pressedInside_ = inside;
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    const int hit = HitTest(event.button.x, event.button.y);
    if (hit < 0) return;
    pressed_ = hit;
    pressedInside_ = true;
    SetFocus(hit);
    dirty_ = true;
    return;
  }
  const int pressed = pressed_;
  const bool inside =
      pressed >= 0 && Inside(controls_[pressed].rect, event.button.x, event.button.y);
  pressed_ = -1;
  pressedInside_ = false;
  dirty_ = true;
  if (inside) Press(pressed);
}

int Dialog::HitTest(int x, int y) const {
  for (int i = static_cast<int>(controls_.size()) - 1; i >= 0; --i)
    if (controls_[i].CanFocus() && Inside(controls_[i].rect, x, y)) return i;
  return -1;
}

void Dialog::Press(int index) {
  Control& control = controls_[index];
  if (control.IsRadio()) {
    for (Control& other : controls_)
      if (other.IsRadio() && other.group == control.group) other.checked = false;
    control.checked = true;
  }
  SetFocus(index);
  dirty_ = true;
  Send(msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(control.description.id)));
}

int Dialog::DefaultButton() const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].description.kind == ControlKind::DefaultPushButton) return static_cast<int>(i);
  return -1;
}

// A radio group without a tab stop of its own is reached as one stop, at its first button.
bool Dialog::IsTabStop(int index) const {
  const Control& control = controls_[index];
  if (!control.CanFocus()) return false;
  if (control.description.tabStop) return true;
  if (!control.IsRadio()) return false;
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
    const Control& other = controls_[i];
    if (other.IsRadio() && other.group == control.group) {
      if (other.description.tabStop) return false;
      return i == index;  // the first radio button of the group
    }
  }
  return false;
}

int Dialog::StopOf(int index) const {
  if (index < 0 || IsTabStop(index)) return index;
  const Control& control = controls_[index];
  for (int i = index; i >= 0; --i)
    if (controls_[i].group == control.group && IsTabStop(i)) return i;
  return index;
}

int Dialog::FirstTabStop() const {
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i)
    if (IsTabStop(i)) return i;
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i)
    if (controls_[i].CanFocus()) return i;
  return -1;
}

void Dialog::MoveTab(bool backwards) {
  const int count = static_cast<int>(controls_.size());
  if (count == 0) return;
  const int from = StopOf(focus_);
  int next = from < 0 ? (backwards ? 0 : count - 1) : from;
  for (int step = 0; step < count; ++step) {
    next = (next + (backwards ? count - 1 : 1)) % count;
    if (!IsTabStop(next)) continue;
    // Landing on a radio group focuses its selected button.
    if (controls_[next].IsRadio()) {
      for (int i = 0; i < count; ++i)
        if (controls_[i].IsRadio() && controls_[i].group == controls_[next].group &&
            controls_[i].checked)
          next = i;
    }
    SetFocus(next);
    return;
  }
}

void Dialog::MoveInGroup(bool backwards) {
  if (focus_ < 0) return;
  const int count = static_cast<int>(controls_.size());
  const int group = controls_[focus_].group;
  int next = focus_;
  for (int step = 0; step < count; ++step) {
    next = (next + (backwards ? count - 1 : 1)) % count;
    if (next == focus_) return;
    if (controls_[next].group != group || !controls_[next].CanFocus()) continue;
    if (controls_[next].IsRadio())
      Press(next);
    else
      SetFocus(next);
    return;
  }
}

// ---- Drawing -------------------------------------------------------------------------

void Dialog::Fill(const SDL_Rect& rect, Colour colour) {
  SetColour(colour);
  SDL_RenderFillRect(renderer_, &rect);
}

// A raised or sunken edge one unit (one scaled pixel) wide.
void Dialog::Bevel(const SDL_Rect& rect, Colour topLeft, Colour bottomRight) {
  const int t = units_.scale;
  Fill(SDL_Rect{rect.x, rect.y, rect.w - t, t}, topLeft);
  Fill(SDL_Rect{rect.x, rect.y, t, rect.h - t}, topLeft);
  Fill(SDL_Rect{rect.x, rect.y + rect.h - t, rect.w, t}, bottomRight);
  Fill(SDL_Rect{rect.x + rect.w - t, rect.y, t, rect.h}, bottomRight);
}

void Dialog::Outline(const SDL_Rect& rect, Colour colour) { Bevel(rect, colour, colour); }

void Dialog::DottedOutline(const SDL_Rect& rect) {
  const int t = units_.scale;
  SetColour(Ink);
  for (int x = rect.x; x < rect.x + rect.w; x += 2 * t) {
    SDL_Rect top{x, rect.y, t, t}, bottom{x, rect.y + rect.h - t, t, t};
    SDL_RenderFillRect(renderer_, &top);
    SDL_RenderFillRect(renderer_, &bottom);
  }
  for (int y = rect.y; y < rect.y + rect.h; y += 2 * t) {
    SDL_Rect left{rect.x, y, t, t}, right{rect.x + rect.w - t, y, t, t};
    SDL_RenderFillRect(renderer_, &left);
    SDL_RenderFillRect(renderer_, &right);
  }
}

void Dialog::DrawLabel(const Control& control, int x, int y) {
  if (control.label == nullptr) return;
  SDL_Rect target{x, y, control.labelWidth, control.labelHeight};
  SDL_RenderCopy(renderer_, control.label, nullptr, &target);
}

void Dialog::DrawPushButton(int index) {
  const Control& control = controls_[index];
  const int t = units_.scale;
  // The focused push button is the one Enter presses, so it takes the heavy border; while no
  // push button has the focus, the default button has it.
  const bool focused = index == focus_;
  const bool focusOnButton = focus_ >= 0 && controls_[focus_].IsPushButton();
  const bool heavy =
      focusOnButton ? focused : control.description.kind == ControlKind::DefaultPushButton;
  const bool down = pressed_ == index && pressedInside_;
  SDL_Rect face = control.rect;
  Fill(face, Face);
  if (heavy) {
    Outline(face, Ink);
    face = Inset(face, t);
  }
  if (down) {
    Outline(face, Shadow);
  } else {
    Bevel(face, Highlight, DarkShadow);
    Bevel(Inset(face, t), Face, Shadow);
  }
  const int shift = down ? t : 0;
  DrawLabel(control, control.rect.x + (control.rect.w - control.labelWidth) / 2 + shift,
            control.rect.y + (control.rect.h - control.labelHeight) / 2 + shift);
  if (focused) DottedOutline(Inset(control.rect, heavy ? 4 * t : 3 * t));
}

void Dialog::DrawRadio(int index) {
  const Control& control = controls_[index];
  const int t = units_.scale;
  const int size = RadioGlyph * t;
  const int left = control.rect.x;
  const int top = control.rect.y + (control.rect.h - size) / 2;
  // The sunken circle, pixel by pixel: two rings darker at the top left, a white inside and
  // the dot of a checked button.
  std::vector<SDL_Point> points[6];
  const double radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance > radius) continue;
      const bool upperLeft = dx + dy < 0;
      int shade;
      if (distance > radius - t)
        shade = upperLeft ? 0 : 1;
      else if (distance > radius - 2 * t)
        shade = upperLeft ? 2 : 3;
      else if (control.checked && distance <= 2.0 * t)
        shade = 5;
      else
        shade = 4;
      points[shade].push_back(SDL_Point{left + x, top + y});
    }
  }
  const Colour shades[6] = {Shadow, Highlight, DarkShadow, Face, Highlight, Ink};
  for (int shade = 0; shade < 6; ++shade) {
    if (points[shade].empty()) continue;
    SetColour(shades[shade]);
    SDL_RenderDrawPoints(renderer_, points[shade].data(), static_cast<int>(points[shade].size()));
  }
  const int textX = left + size + RadioTextGap * t;
  const int textY = control.rect.y + (control.rect.h - control.labelHeight) / 2;
  DrawLabel(control, textX, textY);
  if (index == focus_)
    DottedOutline(SDL_Rect{textX - 2 * t, textY - t, control.labelWidth + 4 * t,
                           control.labelHeight + 2 * t});
}

void Dialog::DrawGroupBox(const Control& control) {
  const int t = units_.scale;
  const SDL_Rect& r = control.rect;
  const int lineTop = r.y + (control.label != nullptr ? control.labelHeight / 2 : 0);
  const SDL_Rect box{r.x, lineTop, r.w, r.y + r.h - lineTop};
  // An etched frame: a shadow line with a highlight line beside it.
  Outline(SDL_Rect{box.x + t, box.y + t, box.w - t, box.h - t}, Highlight);
  Outline(SDL_Rect{box.x, box.y, box.w - t, box.h - t}, Shadow);
  if (control.label == nullptr) return;
  const int textX = r.x + GroupTextIndent * t;
  Fill(SDL_Rect{textX - 2 * t, r.y, control.labelWidth + 4 * t, control.labelHeight}, Face);
  DrawLabel(control, textX, r.y);
}

void Dialog::Draw() {
  dirty_ = false;
  SetColour(Face);
  SDL_RenderClear(renderer_);
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
    switch (controls_[i].description.kind) {
      case ControlKind::DefaultPushButton:
      case ControlKind::PushButton:
        DrawPushButton(i);
        break;
      case ControlKind::AutoRadioButton:
        DrawRadio(i);
        break;
      case ControlKind::GroupBox:
        DrawGroupBox(controls_[i]);
        break;
      case ControlKind::StaticText:
        DrawLabel(controls_[i], controls_[i].rect.x, controls_[i].rect.y);
        break;
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace

intptr_t RunDialog(const DialogTemplate& dialog, DialogProc proc, MessageQueue& queue,
                   const DialogOptions& options) {
  const DialogSurface surface;  // outlives the dialog's window
  Dialog modal(dialog, proc, queue, options);
  if (!modal.Open()) return -1;
  Dialog* outer = activeDialog;
  activeDialog = &modal;
  const intptr_t result = modal.Run();
  activeDialog = outer;
  return result;
}

void EndDialog(DialogHandle dialog, intptr_t result) {
  if (activeDialog != nullptr && activeDialog->Handle() == dialog) activeDialog->End(result);
}

void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) {
  if (activeDialog != nullptr && activeDialog->Handle() == dialog) activeDialog->Check(id, checked);
}

bool DialogControlRect(DialogHandle dialog, int32_t id, SDL_Rect& rect) {
  if (activeDialog == nullptr || activeDialog->Handle() != dialog) return false;
  const Control* control = activeDialog->Find(id);
  if (control == nullptr) return false;
  rect = control->rect;
  return true;
}

bool IsDialogButtonChecked(DialogHandle dialog, int32_t id) {
  if (activeDialog == nullptr || activeDialog->Handle() != dialog) return false;
  const Control* control = activeDialog->Find(id);
  return control != nullptr && control->checked;
}

}  // namespace platform::sdl
