/*
 * Turns the state of the controls into pixels. Texts become textures once, up front; each draw
 * then clears the renderer, paints the controls in list order by their kind and presents the
 * result. Labels are found by the control's index, so MakeLabels must have run on the same list
 * before Draw. Shapes are built from filled rectangles, the radio circle from single points.
 * Focus, hold and check marks are read afresh at each draw and not changed here.
 */
#include "platform/sdl/dialog/dialog_painter.h"

#include <cmath>

namespace platform::sdl {

namespace {

// The classic three-dimensional control colours.
constexpr DialogColour Face{212, 208, 200};
constexpr DialogColour Highlight{255, 255, 255};
constexpr DialogColour Shadow{128, 128, 128};
constexpr DialogColour DarkShadow{64, 64, 64};
constexpr DialogColour Ink{DialogInk.r, DialogInk.g, DialogInk.b};

// Pixel sizes before scaling.
constexpr int RadioGlyph = 12;      // the radio button's circle
constexpr int RadioTextGap = 4;     // from the circle to the text
constexpr int GroupTextIndent = 7;  // of the group box's title from its left edge

SDL_Rect Inset(SDL_Rect rect, int by) {
  return SDL_Rect{rect.x + by, rect.y + by, rect.w - 2 * by, rect.h - 2 * by};
}

}  // namespace

DialogPainter::~DialogPainter() {
  for (Label& label : labels_)
    if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
}

void DialogPainter::MakeLabels(const std::vector<Control>& controls, const DialogFont& font) {
  // One entry for each control, also for those without text, keeps the indexes in step; an empty
  // entry has a null texture and size 0.
  labels_.assign(controls.size(), Label{});
  for (size_t i = 0; i < controls.size(); ++i) {
    SDL_Surface* surface = font.Render(controls[i].text, controls[i].description.kind);
    if (surface == nullptr) continue;
    labels_[i] = Label{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
  }
}

void DialogPainter::Fill(const SDL_Rect& rect, Colour colour) {
  SetColour(colour);
  SDL_RenderFillRect(renderer_, &rect);
}

// A raised or sunken edge one unit (one scaled pixel) wide.
void DialogPainter::Bevel(const SDL_Rect& rect, Colour topLeft, Colour bottomRight) {
  const int t = scale_;
  // The top and left strips stop one unit short, so the top right and bottom left corners take the
  // other colour. With t = 2 and a width of 100, the top strip covers x 0 to 97 and the right one
  // 98 and 99.
  Fill(SDL_Rect{rect.x, rect.y, rect.w - t, t}, topLeft);
  Fill(SDL_Rect{rect.x, rect.y, t, rect.h - t}, topLeft);
  Fill(SDL_Rect{rect.x, rect.y + rect.h - t, rect.w, t}, bottomRight);
  Fill(SDL_Rect{rect.x + rect.w - t, rect.y, t, rect.h}, bottomRight);
}

void DialogPainter::Outline(const SDL_Rect& rect, Colour colour) { Bevel(rect, colour, colour); }

void DialogPainter::DottedOutline(const SDL_Rect& rect) {
  const int t = scale_;
  SetColour(Ink);
  // A dot of t pixels, then a gap of t: with t = 2 and a width of 20, dots start at 0, 4, 8, 12
  // and 16.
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

void DialogPainter::DrawLabel(int index, int x, int y) {
  const Label& label = labels_[static_cast<size_t>(index)];
  if (label.texture == nullptr) return;
  SDL_Rect target{x, y, label.width, label.height};
  SDL_RenderCopy(renderer_, label.texture, nullptr, &target);
}

void DialogPainter::DrawPushButton(const DialogControls& controls, int index) {
  const Control& control = controls.At(index);
  const Label& label = labels_[static_cast<size_t>(index)];
  const int t = scale_;
  // The focused push button is the one Enter presses, so it takes the heavy border; while no
  // push button has the focus, the default button has it.
  const int focus = controls.Focus();
  const bool focused = index == focus;
  const bool focusOnButton = focus >= 0 && controls.At(focus).IsPushButton();
  const bool heavy =
      focusOnButton ? focused : control.description.kind == ControlKind::DefaultPushButton;
  // Sliding off a held button shows it raised again, matching the release, which then presses
  // nothing.
  const bool down = controls.Held() == index && controls.HeldInside();
  SDL_Rect face = control.rect;
  Fill(face, Face);
  if (heavy) {
    Outline(face, Ink);
    // The bevels move inside the border, so a heavy button keeps its outer size.
    face = Inset(face, t);
  }
  if (down) {
    Outline(face, Shadow);
  } else {
    Bevel(face, Highlight, DarkShadow);
    Bevel(Inset(face, t), Face, Shadow);
  }
  const int shift = down ? t : 0;
  DrawLabel(index, control.rect.x + (control.rect.w - label.width) / 2 + shift,
            control.rect.y + (control.rect.h - label.height) / 2 + shift);
  // The two bevels take 2 units and the heavy border 1 more; either inset leaves one unit free
  // between the edge and the dots.
  if (focused) DottedOutline(Inset(control.rect, heavy ? 4 * t : 3 * t));
}

void DialogPainter::DrawRadio(const DialogControls& controls, int index) {
  const Control& control = controls.At(index);
  const Label& label = labels_[static_cast<size_t>(index)];
  const int t = scale_;
  const int size = RadioGlyph * t;
  const int left = control.rect.x;
  const int top = control.rect.y + (control.rect.h - size) / 2;
  // The sunken circle, pixel by pixel: two rings darker at the top left, a white inside and
  // the dot of a checked button.
  std::vector<SDL_Point> points[6];
  const double radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distances are taken from pixel centres. At a size of 24 the middle lies between pixels 11
      // and 12, which makes the circle symmetric.
      const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance > radius) continue;
      const bool upperLeft = dx + dy < 0;
      int shade;
      // With t = 2 the radius is 12: beyond 10 is the outer ring, beyond 8 the inner one, up to 4
      // the dot if checked, and the rest is the inside.
      if (distance > radius - t)
        shade = upperLeft ? 0 : 1;
      else if (distance > radius - 2 * t)
        shade = upperLeft ? 2 : 3;
      else if (control.checked && distance <= 2.0 * t)
        shade = 5;
      else
        shade = 4;
      // Points are gathered by shade, so each colour needs one draw call instead of one for each
      // pixel.
      points[shade].push_back(SDL_Point{left + x, top + y});
    }
  }
  // The order must match the shade numbers chosen above: outer ring, inner ring (upper left before
  // lower right in both), inside, dot.
  const Colour shades[6] = {Shadow, Highlight, DarkShadow, Face, Highlight, Ink};
  for (int shade = 0; shade < 6; ++shade) {
    if (points[shade].empty()) continue;
    SetColour(shades[shade]);
    SDL_RenderDrawPoints(renderer_, points[shade].data(), static_cast<int>(points[shade].size()));
  }
  const int textX = left + size + RadioTextGap * t;
  const int textY = control.rect.y + (control.rect.h - label.height) / 2;
  DrawLabel(index, textX, textY);
  if (index == controls.Focus())
    DottedOutline(SDL_Rect{textX - 2 * t, textY - t, label.width + 4 * t, label.height + 2 * t});
}

void DialogPainter::DrawGroupBox(const Control& control, int index) {
  const Label& label = labels_[static_cast<size_t>(index)];
  const int t = scale_;
  const SDL_Rect& r = control.rect;
  // The top line runs through the middle of the title: a label 20 pixels high puts it 10 lower.
  // The box shrinks by as much, so its bottom edge stays in place.
  const int lineTop = r.y + (label.texture != nullptr ? label.height / 2 : 0);
  const SDL_Rect box{r.x, lineTop, r.w, r.y + r.h - lineTop};
  // An etched frame: a shadow line with a highlight line beside it.
  Outline(SDL_Rect{box.x + t, box.y + t, box.w - t, box.h - t}, Highlight);
  // The shadow goes last because the two outlines cross near the corners, and there it must cover
  // the highlight.
  Outline(SDL_Rect{box.x, box.y, box.w - t, box.h - t}, Shadow);
  if (label.texture == nullptr) return;
  const int textX = r.x + GroupTextIndent * t;
  // Clears the frame behind the title, with two units to spare on each side, as the label itself
  // has a transparent background.
  Fill(SDL_Rect{textX - 2 * t, r.y, label.width + 4 * t, label.height}, Face);
  DrawLabel(index, textX, r.y);
}

void DialogPainter::Draw(const DialogControls& controls) {
  SetColour(Face);
  SDL_RenderClear(renderer_);
  // Later controls paint over earlier ones. A group box fills only the strip behind its title, so
  // controls inside it survive whichever comes first.
  for (int i = 0; i < static_cast<int>(controls.All().size()); ++i) {
    const Control& control = controls.At(i);
    switch (control.description.kind) {
      case ControlKind::DefaultPushButton:
      case ControlKind::PushButton:
        DrawPushButton(controls, i);
        break;
      case ControlKind::AutoRadioButton:
        DrawRadio(controls, i);
        break;
      case ControlKind::GroupBox:
        DrawGroupBox(control, i);
        break;
      case ControlKind::StaticText:
        DrawLabel(i, control.rect.x, control.rect.y);
        break;
    }
  }
  // SDL does not promise to keep the back buffer after presenting, which is why each draw starts
  // from a clear and paints everything.
  SDL_RenderPresent(renderer_);
}

}  // namespace platform::sdl
