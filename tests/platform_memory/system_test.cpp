// SPDX-License-Identifier: MIT
// The memory platform's own contract: log, failure rules, dialog, windows and messages.
#include <gtest/gtest.h>

#include <vector>

#include "platform/memory/memory_platform.h"
#include "tests/support/uninstall_at_end.h"

using namespace platform;
using platform::memory::MemoryPlatform;

namespace {

// Both window tests share this list and nothing empties it between them, so each clears it before
// its first CreateWindow. Otherwise the exact-sequence checks would also see the previous test's
// messages.
std::vector<uint32_t> seen;  // messages the test procedures received

// Records the message before passing it on, so a message the default handling sends in turn lands
// after the one that caused it. Destroy posts a quit with code 7, which the message loop below
// later reads back as wParam of Quit.
intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  seen.push_back(message);
  if (message == msg::Destroy) Windows().PostQuitMessage(7);
  return Windows().DefWindowProc(window, message, wParam, lParam);
}

// A dialog procedure shaped like the game's: radio buttons 1002/1003, EXIT 1005, START 1006.
int32_t chosenMode = 1;
// Reaches the dialog through Dialogs(), so a platform must be installed before DialogBox runs it.
// A click on a radio button only changes chosenMode here; the procedure sets a check mark itself
// only at InitDialog.
intptr_t ModeProc(DialogHandle dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == msg::InitDialog) {
    // Checks the button that stands for mode 1, the value chosenMode starts with, so the dialog
    // and the variable agree before any click.
    Dialogs().CheckDialogButton(dialog, 1002, true);
    return 1;
  }
  if (message == msg::Command) {
    if (wParam == 1002) chosenMode = 1;
    if (wParam == 1003) chosenMode = 0;
    // The id of the button pressed becomes the result of DialogBox: 1006 for START, 1005 for EXIT.
    if (wParam == 1005 || wParam == 1006) Dialogs().EndDialog(dialog, static_cast<intptr_t>(wParam));
    return 1;
  }
  // Closing the window gives the same result as EXIT, so a caller need not tell the two apart.
  if (message == msg::Destroy) {
    Dialogs().EndDialog(dialog, 1005);
    return 1;
  }
  return 0;
}

const DialogControl controls[] = {
    {1006, "START", ControlKind::DefaultPushButton, true, false, 8, 64, 72, 16},
    {1005, "EXIT", ControlKind::PushButton, true, false, 8, 88, 72, 16},
    {-1, "mode", ControlKind::GroupBox, false, true, 8, 8, 72, 48},
    {1002, "window", ControlKind::AutoRadioButton, false, false, 16, 24, 43, 10},
    {1003, "full", ControlKind::AutoRadioButton, false, false, 16, 40, 58, 10},
};
// The final 5 is the number of entries in controls, written by hand: adding or removing a control
// means changing it too.
const DialogTemplate modeDialog{101, "title", "face", 9, 0, 0, 90, 115, controls, 5};

}  // namespace

TEST(MemoryPlatformLog, FailureRulesMatchWholeWordsAndCountDown) {
  // Declared before the platform, so it is destroyed after it; the other tests here keep the same
  // order.
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  mem.Fail("CoInitialize", platform::Fail, 2);
  // The second word narrows the rule to one object class: creating a Loader fails every time,
  // while the Performance below still succeeds.
  mem.Fail("CoCreateInstance Loader", NoInterface, memory::Forever);
  EXPECT_EQ(mem.com.CoInitialize(), platform::Fail);
  EXPECT_EQ(mem.com.CoInitialize(), platform::Fail);
  EXPECT_EQ(mem.com.CoInitialize(), Ok);  // the rule is used up
  // Starts as a non-null value so that the check in the loop proves the failing call itself writes
  // null.
  void* object = reinterpret_cast<void*>(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mem.com.CoCreateInstance(music::ObjectClass::Loader, &object), NoInterface);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(mem.com.CoCreateInstance(music::ObjectClass::Performance, &object), Ok);
  EXPECT_NE(object, nullptr);
  EXPECT_EQ(mem.CountLines("CoInitialize"), 3);
  EXPECT_EQ(mem.CountLines("CoCreateInstance"), 4);
  EXPECT_EQ(mem.IndexOf("CoCreateInstance Performance"), 6);

  // A rule is a whole prefix of words: "Sleep 1" is not a prefix of "Sleep 18".
  mem.Fail("Sleep 1", platform::Fail, memory::Forever);
  // 0xFFFFFFF0 is 16 short of 2^32, so sleeping 18 ms passes zero and ends at 2.
  mem.clock.SetTime(0xFFFFFFF0u);
  mem.clock.Sleep(18);
  EXPECT_EQ(mem.clock.Now(), 2u);  // wrapped
  mem.clock.Sleep(1);              // fails: does nothing
  EXPECT_EQ(mem.clock.Now(), 2u);
  EXPECT_EQ(mem.FindLines("Sleep"), (std::vector<std::string>{"Sleep 18", "Sleep 1"}));

  // Without recording nothing is logged, but rules still apply.
  mem.ClearLog();
  mem.SetRecording(false);
  mem.clock.Sleep(1);
  EXPECT_EQ(mem.clock.Now(), 2u);
  EXPECT_TRUE(mem.Log().empty());
  EXPECT_TRUE(mem.Errors().empty());
}

TEST(MemoryPlatformDialog, ScriptClicksUntilEndDialog) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  struct Case {
    std::vector<int32_t> script;
    intptr_t result;
    int32_t mode;
    bool windowChecked;
  };
  const Case cases[] = {
      {{1006}, 1006, 1, true},
      {{1003, 1006}, 1006, 0, false},
      {{1003, 1002, 1006, 1003}, 1006, 1, true},  // stops at START: the last click never comes
      {{1005}, 1005, 1, true},
      {{memory::DialogClose}, 1005, 1, true},
      {{1003}, -1, 0, false},  // ran out without EndDialog
  };
  // Each case gets its own platform, but chosenMode outlives it and is changed by clicks, so it is
  // set back to 1 every time.
  for (const Case& c : cases) {
    MemoryPlatform mem;
    Install(mem.Services());
    chosenMode = 1;
    mem.dialogs.SetScript(c.script);
    EXPECT_EQ(mem.dialogs.DialogBox(modeDialog, ModeProc), c.result);
    EXPECT_EQ(chosenMode, c.mode);
    EXPECT_EQ(mem.dialogs.IsButtonChecked(1002), c.windowChecked);
    // ModeProc never checks 1003, so a checked 1003 after a click comes from the auto radio
    // buttons themselves, which also clear 1002. The state can still be read after the dialog has
    // ended.
    EXPECT_EQ(mem.dialogs.IsButtonChecked(1003), !c.windowChecked);
    EXPECT_TRUE(mem.Errors().empty());
  }
  MemoryPlatform mem;
  Install(mem.Services());
  // The rule makes DialogBox return -1 once. That adds nothing to Errors(), so the single entry
  // counted below comes from the stray EndDialog.
  mem.Fail("DialogBox", -1);
  EXPECT_EQ(mem.dialogs.DialogBox(modeDialog, ModeProc), -1);
  mem.dialogs.EndDialog(0x1001, 1006);  // no dialog is running
  EXPECT_EQ(mem.Errors().size(), 1u);
}

TEST(MemoryPlatformWindow, CreateSendsCreateAndGeometryFollowsTheFrame) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  seen.clear();
  const char* name = " - Nakrulen - ";
  ASSERT_TRUE(mem.windows.RegisterClass(WindowClass{3, RecordingProc, 0, name}));
  // The frame is 3 pixels on each side, with 23 more on top for the caption: 640 x 480 grows to
  // 646 x 509, the size given to CreateWindow below.
  const Rect grown = mem.windows.AdjustWindowRect(Rect{0, 0, 640, 480},
                                                  style::Popup | style::Caption | style::SysMenu);
  EXPECT_EQ(grown.left, -3);
  EXPECT_EQ(grown.top, -26);
  EXPECT_EQ(grown.right, 643);
  EXPECT_EQ(grown.bottom, 483);
  const Rect bare = mem.windows.AdjustWindowRect(Rect{0, 0, 640, 480}, style::Popup);
  EXPECT_EQ(bare.right - bare.left, 640);

  // With the window at 640, 300, the client area starts 3 to the right and 26 down, at 643, 326.
  const WindowHandle window = mem.windows.CreateWindow(
      name, name, style::Visible | style::SysMenu | style::MinimizeBox, 640, 300, 646, 509);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{msg::Create}));
  // An overlapped window gets a caption: its client area is the 640 x 480 asked for.
  const Rect client = mem.windows.GetClientRect(window);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  const Point corner = mem.windows.ClientToScreen(window, Point{0, 0});
  EXPECT_EQ(corner.x, 643);
  EXPECT_EQ(corner.y, 326);

  // A bare popup has no frame, so the client area becomes the full 1920 x 1080 and client point 5,
  // 6 keeps its y of 6 on the screen.
  mem.windows.SetWindowStyle(window, style::Popup);
  mem.windows.SetWindowPos(window, 0, 0, 1920, 1080, true);
  EXPECT_EQ(mem.windows.GetClientRect(window).right, 1920);
  EXPECT_EQ(mem.windows.ClientToScreen(window, Point{5, 6}).y, 6);
  EXPECT_TRUE(mem.windows.Window(window)->shown);
  mem.windows.UpdateWindow(window);
  EXPECT_EQ(mem.windows.Window(window)->updates, 1);

  // An unknown class makes no window and sends nothing.
  EXPECT_EQ(mem.windows.CreateWindow("other", "", 0, 0, 0, 1, 1), 0u);
  // Still only the first Create: restyling, moving and updating the window sent the procedure
  // nothing either.
  EXPECT_EQ(seen.size(), 1u);
}

TEST(MemoryPlatformWindow, MessagesIdleHookAndQuit) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  seen.clear();
  mem.windows.RegisterClass(WindowClass{0, RecordingProc, 0, "c"});
  const WindowHandle window = mem.windows.CreateWindow("c", "t", style::Popup, 0, 0, 10, 10);
  mem.windows.PostActivate(true);
  mem.windows.PostKeyDown(vk::F, true);
  // The hook runs whenever the queue is empty: 5 idle passes of 10 ms, then close.
  int idle = 0;
  mem.windows.SetIdleHook([&idle](MemoryPlatform& m) {
    m.clock.AdvanceTime(10);
    if (++idle == 5) m.windows.PostClose();
  });
  Message message;
  int dispatched = 0;
  while (true) {
    // An empty queue just means another try. Only the idle hook's PostClose leads to the Quit that
    // ends this loop.
    if (!mem.windows.PeekMessage(message)) continue;
    if (message.message == msg::Quit) break;
    EXPECT_EQ(message.window, window);
    mem.windows.DispatchMessage(message);
    ++dispatched;
  }
  EXPECT_EQ(message.wParam, 7u);
  // The three are ActivateApp, KeyDown and Destroy. Create is in seen as well, but CreateWindow
  // sent it directly, and PostClose arrives as Destroy with no Close before it.
  EXPECT_EQ(dispatched, 3);
  EXPECT_EQ(mem.clock.Now(), 50u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{msg::Create, msg::ActivateApp, msg::KeyDown,
                                         msg::Destroy}));
  // The last number is 0x40000001: in the Win32 key-down layout, a repeat count of 1 plus bit 30,
  // which says the key was already down.
  EXPECT_TRUE(mem.HasLine("DispatchMessage 1 0x100 0x46 1073741825"));
  // Five idle passes leave only four empty answers, because the fifth pass posts the close and the
  // same PeekMessage call then returns it.
  EXPECT_EQ(mem.CountLines("PeekMessage none"), 4);

  // A close request through the default handling destroys the window.
  mem.windows.SetIdleHook(nullptr);
  mem.windows.Post(Message{window, msg::Close, 0, 0});
  ASSERT_TRUE(mem.windows.PeekMessage(message));
  // The procedure records Close, and its DefWindowProc call sends Destroy before returning, so
  // Destroy is last without another PeekMessage.
  mem.windows.DispatchMessage(message);
  EXPECT_EQ(seen.back(), msg::Destroy);
}

TEST(MemoryPlatformSystem, CursorBoxesAndClock) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  // ShowCursor returns a running count, as in Win32: hiding takes it from 0 to -1, showing brings
  // it back to 0.
  EXPECT_EQ(mem.cursor.ShowCursor(false), -1);
  EXPECT_EQ(mem.cursor.ShowCursor(true), 0);
  const Rect clip{1, 1, 639, 479};
  mem.cursor.ClipCursor(&clip);
  ASSERT_TRUE(mem.cursor.Clip().has_value());
  EXPECT_EQ(mem.cursor.Clip()->right, 639);
  mem.cursor.ClipCursor(nullptr);
  EXPECT_FALSE(mem.cursor.Clip().has_value());
  EXPECT_EQ(mem.FindLines("ClipCursor"),
            (std::vector<std::string>{"ClipCursor 1 1 639 479", "ClipCursor none"}));
  // With no clip set, a position is kept as given, even left of the screen's origin.
  mem.cursor.SetPosition(Point{-30, 700});
  EXPECT_EQ(mem.cursor.GetCursorPos().y, 700);

  // An empty caption and a null one are different: the first counts as a caption and is logged as
  // "", the second as null.
  mem.dialogs.MessageBox("res/image.bmp", "");
  mem.dialogs.MessageBox("text", nullptr);
  ASSERT_EQ(mem.dialogs.MessageBoxes().size(), 2u);
  EXPECT_TRUE(mem.dialogs.MessageBoxes()[0].hasCaption);
  EXPECT_FALSE(mem.dialogs.MessageBoxes()[1].hasCaption);
  EXPECT_TRUE(mem.HasLine("MessageBox \"res/image.bmp\" \"\""));
  EXPECT_TRUE(mem.HasLine("MessageBox \"text\" null"));

  mem.clock.SetCalendarTime(12345);
  EXPECT_EQ(mem.clock.CalendarTime(), 12345);
  mem.clock.SetTime(100);
  mem.clock.Sleep(120);
  EXPECT_EQ(mem.clock.TimeMs(), 220u);
}

TEST(MemoryPlatformCom, MusicObjectsNeedCoInitializeAndAreLogged) {
  const testsupport::UninstallAtEnd uninstallAtEnd;
  MemoryPlatform mem;
  Install(mem.Services());
  void* object = nullptr;
  EXPECT_EQ(mem.com.CoCreateInstance(music::ObjectClass::Performance, &object),
            memory::NotInitialized);
  EXPECT_EQ(object, nullptr);
  mem.com.CoInitialize();
  ASSERT_EQ(mem.com.CoCreateInstance(music::ObjectClass::Performance, &object), Ok);
  auto* performance = static_cast<music::Performance*>(object);
  // Without a count the rule serves one call. It waits for AddPort, so the Init call before it is
  // unaffected.
  mem.Fail("AddPort", platform::Fail);
  EXPECT_EQ(performance->Init(nullptr, 1), Ok);
  EXPECT_EQ(performance->AddPort(), platform::Fail);
  EXPECT_EQ(performance->Stop(), Ok);
  performance->Release();
  // The platform still lists the performance after its release, which lets the test ask for its
  // state.
  EXPECT_TRUE(mem.com.Performances()[0]->released());
  EXPECT_TRUE(mem.Errors().empty());
  performance->Release();  // a second release is a fault of the caller
  EXPECT_EQ(mem.Errors().size(), 1u);
  mem.com.CoUninitialize();
  EXPECT_EQ(mem.com.CoInitializeCount(), 0);
}
