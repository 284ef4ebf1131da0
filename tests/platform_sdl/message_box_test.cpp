// SPDX-License-Identifier: MIT
// The message box on a real display: the box the platform draws itself, driven by pushed
// mouse and keyboard events once it is shown.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/dialog/dialog_font.h"
#include "platform/sdl/dialog/message_box.h"
#include "platform/sdl/dialog/modal_dialog.h"
#include "tests/platform_sdl/sdl_test_support.h"

namespace {

namespace msg = platform::msg;
using platform::sdl::MessageBoxOkId;
using platform::sdl::MessageBoxTextId;

// One step of a user at the box, pushed as soon as the box is shown.
using Step = std::function<void(uint32_t box)>;

Step Key(SDL_Scancode scancode, SDL_Keycode sym) {
  return [=](uint32_t box) {
    sdltest::PushKey(box, scancode, sym, true);
    sdltest::PushKey(box, scancode, sym, false);
  };
}

SDL_Rect RectOf(uint32_t box, int32_t id) {
  SDL_Rect rect{};
  EXPECT_TRUE(platform::sdl::DialogControlRect(box, id, rect)) << id;
  return rect;
}

Step ClickOn(int32_t id) {
  return [=](uint32_t box) {
    const SDL_Rect rect = RectOf(box, id);
    const int x = rect.x + rect.w / 2, y = rect.y + rect.h / 2;
    sdltest::PushMouseButton(box, x, y, true);
    sdltest::PushMouseButton(box, x, y, false);
  };
}

const Step Close = [](uint32_t box) { sdltest::PushWindowEvent(box, SDL_WINDOWEVENT_CLOSE); };
const Step Quit = [](uint32_t) { sdltest::PushQuit(); };
// Pushed after the step that must close the box: still queued if the box stopped there.
const Step Marker = [](uint32_t) {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
};

// Watches for the first window shown while a box runs and plays the steps at it, when it is
// shown or at another of its window events. A box still up after five seconds gets a quit
// request, so that one that does not close fails the test rather than hanging it.
class BoxWatch {
 public:
  explicit BoxWatch(std::vector<Step> steps, Uint8 when = SDL_WINDOWEVENT_SHOWN)
      : steps_(std::move(steps)), when_(when) {
    SDL_AddEventWatch(OnEvent, this);
    timer_ = SDL_AddTimer(5000, OnTimeout, this);
  }
  ~BoxWatch() {
    SDL_RemoveTimer(timer_);
    SDL_DelEventWatch(OnEvent, this);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

  uint32_t box = 0;
  std::string title;
  int width = 0, height = 0;
  SDL_Rect text{}, ok{};
  std::atomic<bool> timedOut{false};

 private:
  static int OnEvent(void* data, SDL_Event* event) {
    auto* watch = static_cast<BoxWatch*>(data);
    if (event->type != SDL_WINDOWEVENT) return 1;
    SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
    if (event->window.event == SDL_WINDOWEVENT_SHOWN && watch->box == 0 && window != nullptr) {
      watch->box = event->window.windowID;
      watch->title = SDL_GetWindowTitle(window);
      SDL_GetWindowSize(window, &watch->width, &watch->height);
      platform::sdl::DialogControlRect(watch->box, MessageBoxTextId, watch->text);
      platform::sdl::DialogControlRect(watch->box, MessageBoxOkId, watch->ok);
    }
    if (event->window.event == watch->when_ && event->window.windowID == watch->box &&
        watch->box != 0 && !watch->played_) {
      watch->played_ = true;
      for (const Step& step : watch->steps_) step(watch->box);
    }
    return 1;
  }
  static Uint32 OnTimeout(Uint32, void* data) {
    static_cast<BoxWatch*>(data)->timedOut = true;
    sdltest::PushQuit();
    return 0;
  }

  std::vector<Step> steps_;
  Uint8 when_;
  bool played_ = false;
  SDL_TimerID timer_ = 0;
};

int Queued(uint32_t type) {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type);
}

// "エラー"
constexpr char JapaneseCaption[] = "\x83\x47\x83\x89\x81\x5B";
// "HALモードでDIRECT3Dデバイスを作成できません\nREFモードで再試行します"
constexpr char TwoLines[] =
    "HAL\x83\x82\x81\x5B\x83\x68\x82\xC5\x44\x49\x52\x45\x43\x54\x33\x44\x83\x66\x83\x6F\x83"
    "\x43\x83\x58\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x0A\x52\x45"
    "\x46\x83\x82\x81\x5B\x83\x68\x82\xC5\x8D\xC4\x8E\x8E\x8D\x73\x82\xB5\x82\xDC\x82\xB7";

struct CloseCase {
  const char* name;
  const char* caption;
  std::string title;
  Step closing;
};

class MessageBoxTest : public sdltest::DisplayTest {
 protected:
  // A shown window of the game's kind, whose procedure ignores what it is sent.
  platform::WindowHandle CreateMainWindow() {
    platform::WindowClass windowClass;
    windowClass.proc = [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    };
    windowClass.className = "main";
    EXPECT_TRUE(platform::Windows().RegisterClass(windowClass));
    const platform::WindowHandle main =
        platform::Windows().CreateWindow("main", "main", platform::style::Visible, 0, 0, 320, 240);
    EXPECT_NE(main, 0u);
    if (platform::sdl::OnWayland())  // there on screen only with a picture
      sdltest::ShowBlackPicture(SDL_GetWindowFromID(static_cast<uint32_t>(main)));
    Collect(300);  // what showing it brought
    return main;
  }
};

TEST_F(MessageBoxTest, ShowsItsCaptionAndClosesOnEachWayOfClosingIt) {
  // Keys and clicks that must leave the box open come first in every case.
  const std::vector<Step> idle = {Key(SDL_SCANCODE_A, SDLK_a), Key(SDL_SCANCODE_TAB, SDLK_TAB),
                                  Key(SDL_SCANCODE_DOWN, SDLK_DOWN), ClickOn(MessageBoxTextId)};
  const std::vector<CloseCase> cases = {
      {"Return, with no caption: the default one", nullptr, "Error",
       Key(SDL_SCANCODE_RETURN, SDLK_RETURN)},
      {"the keypad's Enter, with an empty caption", "", "",
       Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)},
      {"Space, with a Japanese caption", JapaneseCaption, "エラー",
       Key(SDL_SCANCODE_SPACE, SDLK_SPACE)},
      {"Escape", "", "", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
      {"the close box", "", "", Close},
      {"a click on OK", "", "", ClickOn(MessageBoxOkId)},
  };
  for (const CloseCase& c : cases) {
    std::vector<Step> steps = idle;
    steps.push_back(c.closing);
    steps.push_back(Marker);
    BoxWatch watch(steps);
    platform::Dialogs().MessageBox("res/image.bmp", c.caption);
    ASSERT_NE(watch.box, 0u) << c.name << ": no box was shown";
    EXPECT_FALSE(watch.timedOut) << c.name << ": the box did not close";
    EXPECT_EQ(watch.title, c.title) << c.name;
    EXPECT_EQ(SDL_GetWindowFromID(watch.box), nullptr) << c.name << ": the window stays";
    // It closed on the closing step, not before (a key or click left over) nor after.
    EXPECT_EQ(Queued(SDL_KEYDOWN), 0) << c.name;
    EXPECT_EQ(Queued(SDL_MOUSEBUTTONDOWN), 0) << c.name;
    EXPECT_EQ(Queued(SDL_USEREVENT), 1) << c.name;
  }
}

TEST_F(MessageBoxTest, EventsOfOtherWindowsGoOnToTheMessageQueue) {
  const platform::WindowHandle main = CreateMainWindow();

  // A key for the main window, then a quit request: it closes the box and destroys the main
  // window, as it would without the box.
  const Step keyForMain = [&](uint32_t) {
    sdltest::PushKey(static_cast<uint32_t>(main), SDL_SCANCODE_X, SDLK_x);
  };
  BoxWatch watch({keyForMain, Quit});
  platform::Dialogs().MessageBox("text", nullptr);
  ASSERT_NE(watch.box, 0u);
  EXPECT_NE(watch.box, static_cast<uint32_t>(main));
  EXPECT_FALSE(watch.timedOut);
  const std::vector<platform::Message> messages = Collect(100);
  std::vector<uint32_t> received;
  for (const platform::Message& m : messages)
    if (m.window == main && (m.message == msg::KeyDown || m.message == msg::Destroy))
      received.push_back(m.message);
  EXPECT_EQ(received, (std::vector<uint32_t>{msg::KeyDown, msg::Destroy}));
}

TEST_F(MessageBoxTest, TakesTheKeyboardFocusAndGivesItBackToTheWindowThatHadIt) {
  const platform::WindowHandle main = CreateMainWindow();
  SDL_Window* mainWindow = SDL_GetWindowFromID(static_cast<uint32_t>(main));
  ASSERT_NE(mainWindow, nullptr);
  SDL_SetWindowInputFocus(mainWindow);
  Collect(500);
  if (SDL_GetKeyboardFocus() != mainWindow) SKIP_OR_FAIL_WITHOUT("the main window got no focus");

  // The box is closed once it has the focus: with no window manager, only the box gives it.
  BoxWatch watch({Key(SDL_SCANCODE_RETURN, SDLK_RETURN)}, SDL_WINDOWEVENT_FOCUS_GAINED);
  platform::Dialogs().MessageBox("text", "");
  ASSERT_NE(watch.box, 0u);
  EXPECT_FALSE(watch.timedOut) << "the box never had the focus";
  Collect(500);
  EXPECT_EQ(SDL_GetKeyboardFocus(), mainWindow);
}

TEST_F(MessageBoxTest, SeveralLinesLayOutOneUnderAnotherAboveTheButton) {
  // "一行目\n二行目\n\n四行目、空の三行目の後"
  constexpr char FourLines[] =
      "\x88\xEA\x8D\x73\x96\xDA\n\x93\xF1\x8D\x73\x96\xDA\n\n\x8E\x6C\x8D\x73\x96\xDA\x81\x41"
      "\x8B\xF3\x82\xCC\x8E\x4F\x8D\x73\x96\xDA\x82\xCC\x8C\xE3";
  // "HALモードでDIRECT3Dデバイスを作成できません", the longer of the two lines
  const std::string longerLine(TwoLines, std::string(TwoLines).find('\n'));

  // In dialog units: a line for each line of the text (an empty one too), as wide as the
  // longest; no text takes no room.
  const platform::DialogTemplate probe{0, "", "", 9, 0, 0, 0, 0, nullptr, 0};
  platform::sdl::DialogFont font;
  ASSERT_TRUE(font.Open(probe, true));
  struct Size {
    int32_t width = -1, height = -1;
  };
  const auto measure = [&](const char* text) {
    Size size;
    font.MeasureStaticText(text, size.width, size.height);
    return size;
  };
  const Size one = measure("res/image.bmp"), two = measure(TwoLines),
             longer = measure(longerLine.c_str()), four = measure(FourLines), none = measure("");
  EXPECT_EQ(two.width, longer.width);
  EXPECT_NEAR(two.height, 2 * one.height, 2);
  EXPECT_NEAR(four.height, 4 * one.height, 4);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);

  // In the box: the text from the top left, the button centred under it, the window around
  // both, growing with the lines.
  std::vector<int> textHeights, windowHeights;
  for (const char* text : {"res/image.bmp", TwoLines, FourLines}) {
    BoxWatch watch({Key(SDL_SCANCODE_RETURN, SDLK_RETURN)});
    platform::Dialogs().MessageBox(text, "");
    ASSERT_NE(watch.box, 0u) << text;
    EXPECT_GT(watch.text.x, 0) << text;
    EXPECT_GT(watch.text.y, 0) << text;
    EXPECT_LT(watch.text.x + watch.text.w, watch.width) << text;
    EXPECT_GE(watch.ok.y, watch.text.y + watch.text.h) << text;
    EXPECT_LT(watch.ok.y + watch.ok.h, watch.height) << text;
    EXPECT_LE(std::abs(2 * watch.ok.x + watch.ok.w - watch.width), 8) << text;
    textHeights.push_back(watch.text.h);
    windowHeights.push_back(watch.height);
  }
  EXPECT_NEAR(textHeights[1], 2 * textHeights[0], 8);
  EXPECT_NEAR(textHeights[2], 4 * textHeights[0], 16);
  EXPECT_NEAR(windowHeights[1] - windowHeights[0], textHeights[1] - textHeights[0], 4);
  EXPECT_NEAR(windowHeights[2] - windowHeights[0], textHeights[2] - textHeights[0], 4);
}

// An installed outline font that does not cover Japanese; empty when there is none.
std::string FontWithoutJapanese() {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_LANG, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  std::string found;
  for (int i = 0; fonts != nullptr && i < fonts->nfont && found.empty(); ++i) {
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetLangSet(fonts->fonts[i], FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangEqual &&
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      found = reinterpret_cast<const char*>(file);
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// Makes fontconfig know only the given font files while it lives.
class OnlyFonts {
 public:
  explicit OnlyFonts(const std::vector<std::string>& files)
      : saved_(FcConfigReference(nullptr)), config_(FcConfigCreate()) {
    for (const std::string& file : files)
      FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcConfigSetCurrent(config_);
  }
  ~OnlyFonts() {
    FcConfigSetCurrent(saved_);
    FcConfigDestroy(saved_);
    FcConfigDestroy(config_);
  }
  OnlyFonts(const OnlyFonts&) = delete;
  OnlyFonts& operator=(const OnlyFonts&) = delete;

 private:
  FcConfig* saved_;
  FcConfig* config_;
};

TEST_F(MessageBoxTest, AnyFontWillDoWithoutAJapaneseOneAndWithoutAnyThereIsNoBoxOfOurOwn) {
  const platform::DialogTemplate probe{0, "", "", 9, 0, 0, 0, 0, nullptr, 0};
  {
    OnlyFonts none({});
    platform::sdl::DialogFont font;
    EXPECT_FALSE(font.Open(probe, true));
  }
  const std::string latin = FontWithoutJapanese();
  if (latin.empty()) GTEST_SKIP() << "no font without Japanese installed";
  OnlyFonts only({latin});
  {
    platform::sdl::DialogFont font;
    EXPECT_FALSE(font.Open(probe, false)) << "the screen-mode dialog takes a Japanese font only";
  }
  platform::sdl::DialogFont font;
  ASSERT_TRUE(font.Open(probe, true));
  int32_t width = 0, height = 0;
  font.MeasureStaticText("text", width, height);
  EXPECT_GT(width, 0);
  BoxWatch watch({Key(SDL_SCANCODE_RETURN, SDLK_RETURN)});
  platform::Dialogs().MessageBox("res/image.bmp", "");
  EXPECT_NE(watch.box, 0u) << latin;
  EXPECT_FALSE(watch.timedOut);
}

}  // namespace
