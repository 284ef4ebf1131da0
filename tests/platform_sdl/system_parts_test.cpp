// SPDX-License-Identifier: MIT
// The parts of the SDL system layer that need no display: key codes, the length of SDL's
// wait, message-box lines, dialog units, frames, cursor rectangles, the icon file and the
// music objects.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/sdl/com/music.h"
#include "platform/sdl/cursor/sdl_cursor.h"
#include "platform/sdl/dialog/dialog_units.h"
#include "platform/sdl/dialog/message_box.h"
#include "platform/sdl/graphics/present_layout.h"
#include "platform/sdl/window/message_queue.h"
#include "platform/sdl/window/virtual_keys.h"
#include "platform/sdl/window/window_registry.h"
#include "platform/sdl/window/window_system.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::sdl::VirtualKeyOf;

// A key as SDL reports it, by position (scancode) and by what the layout prints there (sym), with
// the virtual key both together must give. The name appears only when a case fails.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  uint32_t virtualKey;
};

// The symbol decides when it is a Latin letter or a digit, so the Q position with the symbol a
// gives 0x41. Otherwise the position decides: the Cyrillic symbol 0x0430 is no Latin letter, so
// scancode A gives 0x41, and an ampersand on the 1 key still gives 0x31. Changing that order
// breaks one of these layouts.
TEST(VirtualKeys, FollowTheLayoutForLettersAndDigitsAndThePositionOtherwise) {
  const KeyCase cases[] = {
      {"A", SDL_SCANCODE_A, SDLK_a, 0x41},
      {"Z", SDL_SCANCODE_Z, SDLK_z, 0x5A},
      {"F (toggles the mode)", SDL_SCANCODE_F, SDLK_f, 0x46},
      {"A on a French layout (Q key)", SDL_SCANCODE_Q, SDLK_a, 0x41},
      {"the A key on a Cyrillic layout", SDL_SCANCODE_A, 0x0430, 0x41},
      {"0", SDL_SCANCODE_0, SDLK_0, 0x30},
      {"1", SDL_SCANCODE_1, SDLK_1, 0x31},
      {"9", SDL_SCANCODE_9, SDLK_9, 0x39},
      {"1 on a French layout (&)", SDL_SCANCODE_1, SDLK_AMPERSAND, 0x31},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
      {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0x09},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0x26},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0x70},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0x7B},
      {"F13", SDL_SCANCODE_F13, SDLK_F13, 0x7C},
      {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},
      {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65},
      {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10},
      {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11},
      {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 0xBD},
      {"a key without a code (mute)", SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
  };
  for (const KeyCase& c : cases) {
    // Zeroed first, so that no modifier is set and the result rests on the scancode and symbol
    // alone.
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    EXPECT_EQ(VirtualKeyOf(key), c.virtualKey) << c.name;
  }
}

// The result is the time remaining less one, held between 0 and the largest int. With 0 or 1 ms
// left it is 0, so the last millisecond is not spent inside SDL's wait. 0x80000000 less one is
// exactly the largest int; from 0x80000001 on the limit takes effect.
TEST(SdlWait, IsOneMillisecondShortOfTheDeadlineAndNeverMoreThanAnIntHolds) {
  constexpr int Longest = std::numeric_limits<int>::max();
  const struct {
    uint64_t remaining;
    int wait;
  } cases[] = {
      {0, 0},          {1, 0},
      {2, 1},          {1000, 999},
      {0x7FFFFFFFu, 0x7FFFFFFE},
      // The timeouts the game may give beyond what SDL's int takes: the longest SDL wait, not
      // one without a limit (a negative one) nor an overflow.
      {0x80000000u, Longest},   {0x80000001u, Longest},
      {0xFFFFFFFEu, Longest},   {uint64_t{1} << 40, Longest},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::sdl::SdlWaitMs(c.remaining), c.wait) << c.remaining;
}

// Text and caption are Shift-JIS bytes or null, while line is the expected UTF-8. Null and empty
// are different inputs for the caption, so keep them apart when adding cases.
struct LineCase {
  const char* name;
  const char* text;
  const char* caption;
  std::string line;
};

// A null caption becomes "Error", but an empty one is left out together with its colon. A line
// break in the text becomes one space, and null text counts as empty, which leaves "Error: " with
// its trailing space.
TEST(MessageBoxLine, IsOneUtf8LineWithTheDefaultCaptionForNone) {
  // A hex escape in C++ goes on for as long as hex digits follow. That is why a D straight after
  // \xC5 is written \x44 here, and why some literals are split in two; joining or tidying them
  // would change the bytes.
  const LineCase cases[] = {
      {"empty caption (the missing sprite sheet)", "res/image.bmp", "", "nakrulen: res/image.bmp"},
      // "DIRECT3Dデバイスの作成に失敗しました"
      {"no caption, Shift-JIS text",
       "DIRECT3D\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94\x73"
       "\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
       nullptr, "nakrulen: Error: DIRECT3Dデバイスの作成に失敗しました"},
      // "HALモードでDIRECT3Dデバイスを作成できません\nREFモードで再試行します"
      {"two lines become one",
       "HAL\x83\x82\x81\x5B\x83\x68\x82\xC5\x44\x49\x52\x45\x43\x54\x33\x44\x83\x66\x83\x6F\x83"
       "\x43\x83\x58\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x0A\x52\x45"
       "\x46\x83\x82\x81\x5B\x83\x68\x82\xC5\x8D\xC4\x8E\x8E\x8D\x73\x82\xB5\x82\xDC\x82\xB7",
       nullptr,
       "nakrulen: Error: HALモードでDIRECT3Dデバイスを作成できません REFモードで再試行します"},
      // "エラー"
      {"Shift-JIS caption", "text", "\x83\x47\x83\x89\x81\x5B", "nakrulen: エラー: text"},
      {"no text", nullptr, nullptr, "nakrulen: Error: "},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(platform::sdl::MessageBoxLine("nakrulen", c.text, c.caption), c.line) << c.name;
  // The platform names no program of its own.
  EXPECT_EQ(platform::sdl::MessageBoxLine("", "res/image.bmp", ""), "res/image.bmp");
}

// Across, a unit is a quarter of the character width; down, it is an eighth of the height. The
// product is rounded to a whole font pixel first and then multiplied by the scale: X(8) is 8 * 6 /
// 4 = 12, drawn as 24.
TEST(DialogUnits, BecomeScaledPixelsOfTheDialogFont) {
  platform::sdl::DialogUnits units;  // 6 x 12 pixel characters, drawn twice as large
  EXPECT_EQ(units.X(8), 24);
  EXPECT_EQ(units.X(72), 216);
  EXPECT_EQ(units.X(90), 270);
  EXPECT_EQ(units.Y(64), 192);
  EXPECT_EQ(units.Y(10), 30);
  // Rounding has to come before scaling: 173 * 2 is 346, while scaling 172.5 first would give 345.
  EXPECT_EQ(units.Y(115), 346);  // 172.5 rounds up
  // Odd font sizes round to the nearest pixel before scaling.
  units.baseX = 5;
  units.baseY = 13;
  EXPECT_EQ(units.X(3), 8);    // 3.75 -> 4
  EXPECT_EQ(units.Y(10), 32);  // 16.25 -> 16
  units.scale = 1;
  EXPECT_EQ(units.X(58), 73);  // 72.5 -> 73
}

// UnitsX and UnitsY are the inverses of X and Y, rounded up. With a 6 pixel base at scale 2, 100
// pixels need 33 units: 49.5 rounds to 50, drawn as 100, whereas 32 units reach only 96.
TEST(DialogUnits, TheFewestThatCoverSoManyPixelsAndNoneWhereAUnitIsNoPixel) {
  // Fonts of every odd and even size, tiny ones too, drawn at each scale: the units are the
  // fewest whose pixels reach the count.
  for (int32_t base : {1, 2, 5, 6, 7, 12, 13}) {
    for (int32_t scale : {1, 2, 3}) {
      platform::sdl::DialogUnits units{base, base, scale};
      for (int32_t pixels = 0; pixels <= 400; ++pixels) {
        const int32_t x = units.UnitsX(pixels), y = units.UnitsY(pixels);
        // Enough units is half of the claim; the checks with one unit fewer, below, are the other
        // half. Together they pin the exact minimum without repeating the formula.
        EXPECT_GE(units.X(x), pixels) << base << " " << scale << " " << pixels;
        EXPECT_GE(units.Y(y), pixels) << base << " " << scale << " " << pixels;
        // At 0 there is nothing fewer to try. For 0 pixels this also rejects a positive answer,
        // because X(x - 1) would then have to be negative.
        if (x > 0) {
          EXPECT_LT(units.X(x - 1), pixels) << base << " " << scale << " " << pixels;
        }
        if (y > 0) {
          EXPECT_LT(units.Y(y - 1), pixels) << base << " " << scale << " " << pixels;
        }
      }
    }
  }
  // A font so small that its characters are less than a pixel wide (or a scale of nothing):
  // no number of units makes a pixel, and the answer is 0 rather than a search without end.
  for (const platform::sdl::DialogUnits units : {platform::sdl::DialogUnits{0, 0, 2},
                                                   platform::sdl::DialogUnits{-1, -1, 2},
                                                   platform::sdl::DialogUnits{6, 12, 0}}) {
    // With a base of 0 or a scale of 0 each product is 0, and with a negative base more units only
    // lead further away from the 100 pixels asked for.
    EXPECT_EQ(units.UnitsX(100), 0) << units.baseX << " " << units.scale;
    EXPECT_EQ(units.UnitsY(100), 0) << units.baseY << " " << units.scale;
  }
}

// Whether a style has a frame and how far the rectangle grows are checked together, since callers
// size a window by the grown rectangle and expect the client area they asked for.
TEST(WindowFrames, AdjustWindowRectAddsTheFrameOfDecoratedStylesOnly) {
  using namespace platform::style;
  platform::sdl::WindowSystem windows(false);
  const platform::Rect client{0, 0, 640, 480};
  const platform::sdl::Frame f = platform::sdl::FixedFrame;
  // The client area stays at (0, 0) and the frame lies outside it, so left and top become
  // negative. The window's size is therefore right - left and bottom - top, not right and bottom.
  const platform::Rect grown{-f.left, -f.top, 640 + f.right, 480 + f.bottom};
  struct Case {
    const char* name;
    uint32_t style;
    bool framed;
  };
  // A caption is not what decides alone: the second case has neither Popup nor Caption and is
  // framed. Only Popup without Caption goes bare.
  const Case cases[] = {
      {"popup with caption (what start-up measures)", Popup | Caption | SysMenu, true},
      {"overlapped window (what start-up creates)", Visible | SysMenu | MinimizeBox, true},
      {"window mode", Caption | SysMenu | MinimizeBox, true},
      {"bare popup (full screen)", Popup, false},
      {"visible bare popup", Popup | Visible, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::HasFrame(c.style), c.framed) << c.name;
    const platform::Rect r = windows.AdjustWindowRect(client, c.style);
    const platform::Rect& expected = c.framed ? grown : client;
    EXPECT_EQ(r.left, expected.left) << c.name;
    EXPECT_EQ(r.top, expected.top) << c.name;
    EXPECT_EQ(r.right, expected.right) << c.name;
    EXPECT_EQ(r.bottom, expected.bottom) << c.name;
  }
  // Extreme rectangles saturate instead of overflowing.
  const platform::Rect huge =
      windows.AdjustWindowRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, Caption);
  // Left is already the lowest integer and right the highest, so moving either outwards by the
  // frame would overflow a signed integer, which is undefined in C++.
  EXPECT_EQ(huge.left, INT32_MIN);
  EXPECT_EQ(huge.right, INT32_MAX);
}

// Registering a class works without video, and only creating the window fails, with handle 0.
// Calls with a handle that was not given out return zero or null rather than failing.
TEST(WindowSystemWithoutVideo, CreatesNoWindowAndAnswersForUnknownHandles) {
  platform::sdl::WindowSystem windows(false);
  platform::WindowClass windowClass;
  windowClass.proc = [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t {
    // A window's procedure is sent Create before CreateWindow returns, so a creation that gave up
    // only after sending it would be caught here.
    ADD_FAILURE() << "no window, no message";
    return 0;
  };
  windowClass.className = "test";
  EXPECT_TRUE(windows.RegisterClass(windowClass));
  EXPECT_EQ(windows.CreateWindow("test", "t", platform::style::Visible, 0, 0, 646, 509), 0u);
  EXPECT_EQ(windows.Send(12345, platform::msg::Create, 0, 0), 0);
  const platform::Rect rect = windows.GetClientRect(12345);
  EXPECT_EQ(rect.right, 0);
  EXPECT_EQ(platform::sdl::WindowFromHandle(12345), nullptr);
  windows.SetWindowPos(12345, 0, 0, 10, 10, true);  // nothing to place, nothing happens
}

// The origin is the client area's corner on the screen. Taking it off the rectangle gives
// back-buffer pixels, which the layout then maps to window pixels. On the wide screen 1 becomes
// 2.25, rounded up to 3, so x is 240 + 3 = 243; 639 becomes 1438, so the right edge is 1678 and
// the width 1435.
TEST(CursorClipping, ScreenRectanglesBecomeRectanglesOfThePictureWithinTheIntegers) {
  using platform::sdl::ClipRectInWindow;
  using platform::sdl::LayoutFor;
  const platform::sdl::PresentLayout window = LayoutFor(640, 480, 640, 480, false);  // pixel for pixel
  const platform::sdl::PresentLayout wide = LayoutFor(1920, 1080, 640, 480, false);   // 1440 x 1080 at (240, 0)
  constexpr int32_t Min = INT32_MIN, Max = INT32_MAX;
  struct Case {
    const char* name;
    // A reference, so the layouts above must outlive the table of cases.
    const platform::sdl::PresentLayout& layout;
    platform::Rect rect;
    platform::Point origin;
    SDL_Rect expected;
  };
  // Right and bottom edges before the left and top ones give a size of 0, not a negative one, at
  // the mapped corner. In the last case Min - Min is 0, so the corner is (240, 0), and the right
  // edge stops at Max, which leaves a width of Max - 240.
  const Case cases[] = {
      {"full screen at the desktop's corner", window, {1, 1, 639, 479}, {0, 0}, {1, 1, 638, 478}},
      {"a window further in", window, {1, 1, 639, 479}, {320, 283}, {-319, -282, 638, 478}},
      {"an upside-down rectangle is empty", window, {10, 10, 5, 5}, {0, 0}, {10, 10, 0, 0}},
      {"the game's rectangle on a wide screen", wide, {1, 1, 639, 479}, {0, 0}, {243, 3, 1435, 1075}},
      {"upside down on a wide screen", wide, {10, 10, 5, 5}, {0, 0}, {263, 23, 0, 0}},
      // Client pixels from the lowest integer on; the width and height as far as they go.
      {"the widest rectangle there is", wide, {Min, Min, Max, Max}, {0, 0}, {Min, Min, Max, Max - 1}},
      {"the widest, from a window far out", wide, {Min, Min, Max, Max}, {Max, Max}, {Min, Min, Max, Max - 1}},
      {"the widest, from a window far in", wide, {Min, Min, Max, Max}, {Min, Min}, {240, 0, Max - 240, Max}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = ClipRectInWindow(c.rect, c.origin, c.layout);
    EXPECT_EQ(r.x, c.expected.x) << c.name;
    EXPECT_EQ(r.y, c.expected.y) << c.name;
    EXPECT_EQ(r.w, c.expected.w) << c.name;
    EXPECT_EQ(r.h, c.expected.h) << c.name;
  }
}

// The scale is the smaller of width / 640 and height / 480. For 1920 x 1080 that is 2.25, so the
// picture is 1440 x 1080 with (1920 - 1440) / 2 = 240 to its left. An odd remainder rounds down:
// (1279 - 640) / 2 gives 319.
TEST(PresentLayout, AsLargeAsFitsWithItsShapeKeptAndCentred) {
  using platform::sdl::LayoutFor;
  struct Case {
    int width, height;
    bool wholeNumbersOnly;
    // wholeScale is the scale rounded down but at least 1, even where the picture is shrunk, and
    // is reported for smooth layouts too.
    int x, y, pictureWidth, pictureHeight, wholeScale;
  };
  const Case cases[] = {
      {640, 480, false, 0, 0, 640, 480, 1},        // the window as it always was
      {1280, 960, false, 0, 0, 1280, 960, 2},      // --scale 2
      {1920, 1080, false, 240, 0, 1440, 1080, 2},  // wide: bars left and right
      {1280, 1024, false, 0, 32, 1280, 960, 2},    // taller: bars above and below
      {2560, 1440, false, 320, 0, 1920, 1440, 3},
      {3840, 2160, false, 480, 0, 2880, 2160, 4},
      {800, 600, false, 0, 0, 800, 600, 1},        // smooth only: less than twice the size
      {1920, 1080, true, 320, 60, 1280, 960, 2},   // whole numbers only
      {1279, 959, true, 319, 239, 640, 480, 1},    // less than twice: the picture as it is
      {3840, 2160, true, 640, 120, 2560, 1920, 4},
      {320, 240, false, 0, 0, 320, 240, 1},        // a screen smaller than the picture
      {320, 240, true, 0, 0, 320, 240, 1},         // no whole number fits: as large as fits
      {1, 1, false, 0, 0, 1, 1, 1},
      {0, 0, false, 0, 0, 1, 1, 1},                // no client area at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.wholeNumbersOnly ? " whole" : ""));
    const platform::sdl::PresentLayout layout = LayoutFor(c.width, c.height, 640, 480, c.wholeNumbersOnly);
    EXPECT_EQ(layout.x, c.x);
    EXPECT_EQ(layout.y, c.y);
    EXPECT_EQ(layout.width, c.pictureWidth);
    EXPECT_EQ(layout.height, c.pictureHeight);
    EXPECT_EQ(layout.wholeScale, c.wholeScale);
  }
}

// The shape kept is that of the back buffer, not a fixed 4:3. For 400 x 200 in 1000 x 1000 the
// scale is 2.5, giving 1000 x 500 with 250 above it and a wholeScale of 2.
TEST(PresentLayout, OfABackBufferOfAnySize) {
  using platform::sdl::LayoutFor;
  struct Case {
    int clientWidth, clientHeight, sourceWidth, sourceHeight;
    bool wholeNumbersOnly;
    int x, y, width, height, wholeScale;
  };
  const Case cases[] = {
      {1920, 1080, 320, 240, false, 240, 0, 1440, 1080, 4},  // 4:3 too, four and a half times
      {1920, 1080, 320, 240, true, 320, 60, 1280, 960, 4},
      {1280, 1024, 800, 600, true, 240, 212, 800, 600, 1},
      {1000, 1000, 400, 200, false, 0, 250, 1000, 500, 2},   // 2:1, bars above and below
      {640, 480, 0, -5, false, 80, 0, 480, 480, 480},        // no size at all counts as 1 x 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " in " +
                 std::to_string(c.clientWidth) + "x" + std::to_string(c.clientHeight));
    const platform::sdl::PresentLayout layout =
        LayoutFor(c.clientWidth, c.clientHeight, c.sourceWidth, c.sourceHeight, c.wholeNumbersOnly);
    EXPECT_EQ(layout.x, c.x);
    EXPECT_EQ(layout.y, c.y);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.wholeScale, c.wholeScale);
    // The cursor maps through it: the back buffer's far corner lands on the picture's.
    const platform::Point corner = platform::sdl::BackBufferToClient(
        layout, {layout.sourceWidth, layout.sourceHeight});
    // The corner is one past the last pixel. It comes from the layout's own source size, because
    // the 0 x -5 case has been replaced by 1 x 1 there.
    EXPECT_EQ(corner.x, c.x + c.width);
    EXPECT_EQ(corner.y, c.y + c.height);
    EXPECT_EQ(platform::sdl::ClientToBackBuffer(layout, {corner.x - 1, corner.y - 1}).x,
              layout.sourceWidth - 1);
  }
}

TEST(PresentLayout, TheCursorMapsThroughThePicture) {
  using platform::sdl::BackBufferToClient;
  using platform::sdl::ClientToBackBuffer;
  using platform::sdl::LayoutFor;
  const platform::sdl::PresentLayout wide = LayoutFor(1920, 1080, 640, 480, false);  // 2.25 times
  struct Case {
    platform::Point client, backBuffer;
  };
  const Case cases[] = {
      {{240, 0}, {0, 0}},          {{242, 2}, {0, 0}},        {{243, 3}, {1, 1}},
      {{1679, 1079}, {639, 479}},  {{1680, 1080}, {640, 480}},  // past the picture: past 640
      {{239, 0}, {-1, 0}},         {{0, 0}, {-107, 0}},        {{1919, 540}, {746, 240}},
  };
  for (const Case& c : cases) {
    const platform::Point mapped = ClientToBackBuffer(wide, c.client);
    EXPECT_EQ(mapped.x, c.backBuffer.x) << c.client.x;
    EXPECT_EQ(mapped.y, c.backBuffer.y) << c.client.y;
  }
  // Back again: the first client pixel that shows a back-buffer pixel, so that a clipping
  // rectangle of back-buffer pixels keeps the cursor on exactly those.
  for (const auto& layout : {wide, LayoutFor(1280, 1024, 640, 480, false), LayoutFor(640, 480, 640, 480, false)}) {
    // The range goes three pixels past both sides of the picture, so that negative and too large
    // coordinates are covered as well.
    for (int x = -3; x <= 643; ++x) {
      const platform::Point client = BackBufferToClient(layout, {x, x * 3 / 4});
      EXPECT_EQ(ClientToBackBuffer(layout, client).x, x);
      EXPECT_EQ(ClientToBackBuffer(layout, client).y, x * 3 / 4);
      // One client pixel earlier must already belong to the previous column, which proves that the
      // mapping gave the first one. On the wide layout column 1 starts at 243, and 242 still shows
      // column 0.
      EXPECT_EQ(ClientToBackBuffer(layout, {client.x - 1, client.y - 1}).x, x - 1);
    }
  }
}

// Runs with the working directory in a fresh folder, and back.
class InFolder : public ::testing::Test {
 protected:
  // The working directory belongs to the whole process, so a test that left it changed would
  // affect the relative paths of those after it.
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "res");
    std::filesystem::current_path(folder_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }
  // Set when the fixture is constructed, before SetUp moves away. TearDown runs before the members
  // are destroyed, so the process has left the folder by the time folder_ goes.
  const std::filesystem::path previous_ = std::filesystem::current_path();
  testsupport::ScratchDir folder_;
};

// One WindowSystem is asked throughout while the file changes beneath it. The path is looked up at
// each LoadIcon, and an earlier failure must not be remembered, or the good file would not load.
TEST_F(InFolder, TheIconIsResource102FromItsFileAndNothingWhenItIsMissingOrBroken) {
  platform::sdl::WindowSystem windows(false, false, {{102, "res/icon-32.bmp"}});
  EXPECT_EQ(windows.LoadIcon(102), 0u) << "no file yet";

  {
    // The inner scope closes the stream, so the bytes are on disk before LoadIcon reads them. They
    // start with the BM signature of a bitmap, so checking that alone would not reject the file.
    std::ofstream broken("res/icon-32.bmp", std::ios::binary);
    broken << "BM this is no bitmap";
  }
  EXPECT_EQ(windows.LoadIcon(102), 0u) << "broken file";

  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 24, SDL_PIXELFORMAT_BGR24);
  ASSERT_NE(icon, nullptr);
  SDL_FillRect(icon, nullptr, SDL_MapRGB(icon->format, 200, 40, 40));
  ASSERT_EQ(SDL_SaveBMP(icon, "res/icon-32.bmp"), 0);
  SDL_FreeSurface(icon);
  EXPECT_NE(windows.LoadIcon(102), 0u);
  // The good file is still there, so this 0 comes from the number, which is not in the table given
  // to the constructor.
  EXPECT_EQ(windows.LoadIcon(101), 0u) << "only the program icon is a resource";
}

// The order matters: Init has to come before AddPort, and Release comes last, after which the
// pointer must not be used. Stop may be repeated and succeeds with nothing playing.
TEST(MusicObjects, InitialiseAddThePortStopAndRelease) {
  platform::music::Performance* performance = platform::sdl::CreateMusicPerformance();
  ASSERT_NE(performance, nullptr);
  // Failures are negative codes, so the check accepts whichever one is returned. The failed call
  // must also leave the object fit for the Init that follows.
  EXPECT_LT(performance->AddPort(), 0) << "a port needs an initialised performance";
  EXPECT_EQ(performance->Init(nullptr, 0), platform::Ok);
  EXPECT_EQ(performance->AddPort(), platform::Ok);
  EXPECT_EQ(performance->Stop(), platform::Ok);
  EXPECT_EQ(performance->Stop(), platform::Ok);
  performance->Release();

  platform::music::Loader* loader = platform::sdl::CreateMusicLoader();
  ASSERT_NE(loader, nullptr);
  loader->Release();
}

}  // namespace
