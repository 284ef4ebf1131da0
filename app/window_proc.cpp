// SPDX-License-Identifier: MIT
// The main window's procedure, the screen-mode dialog's procedure and the switch between
// window and full screen.
#include "app/app.h"
#include "app/demo.h"
#include "app/resources.h"
#include "app/window_scale.h"
#include "game/random.h"
#include "gfx/render_device.h"

namespace {
constexpr platform::Rect kFullScreenClip = {1, 1, 639, 479};
}  // namespace

// A radio button's choice goes into DisplayMode at once; the value given to EndDialog only tells
// StartUp whether to go on. Returning 1 marks a message as handled, 0 leaves it to the dialog's
// default handling.
intptr_t ModeDialogProc(platform::DialogHandle dialog, uint32_t message, uintptr_t wParam,
                        intptr_t) {
  platform::DialogService& system = platform::Dialogs();
  switch (message) {
    case platform::msg::InitDialog:
      // Matches DisplayMode's initial value of 1, so pressing START without touching a radio
      // button starts in the window.
      system.CheckDialogButton(dialog, IdWindowRadio, true);
      return 1;
    case platform::msg::Command:
      switch (wParam) {
        case IdWindowRadio:
          DisplayMode = 1;
          break;
        case IdFullScreenRadio:
          DisplayMode = 0;
          break;
        case IdExit:
          system.EndDialog(dialog, IdExit);
          break;
        case IdStart:
          system.EndDialog(dialog, IdStart);
          break;
        default:
          break;
      }
      return 1;
    // Ending with IdExit makes StartUp return false, as the EXIT button does.
    case platform::msg::Destroy:
      system.EndDialog(dialog, IdExit);
      return 1;
    default:
      return 0;
  }
}

intptr_t MainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
  platform::WindowService& system = platform::Windows();
  platform::CursorService& cursor = platform::Cursor();
  switch (message) {
    case platform::msg::Create:
      rng::srand(DemoSeed(static_cast<unsigned>(platform::Clock().CalendarTime())));
      break;
    case platform::msg::Destroy:
      system.PostQuitMessage(0);
      break;
    case platform::msg::ActivateApp:
      // Released on both activation and deactivation, so an inactive game does not confine the
      // cursor; full screen takes the clip again below.
      cursor.ClipCursor(nullptr);
      // Only the low 16 bits count: 1 is active, 0x10000 is not. While this is false TakeDueSteps
      // drops steps instead of running them.
      appActive = (wParam & 0xFFFF) != 0;
      if (appActive) {
        if (IsDeviceLost(true)) {
          while (IsDeviceLost(false)) platform::Clock().Sleep(120);
          // Reached once the loop above, which blocks this procedure in 120 ms sleeps, sees the
          // device back; the display mode is applied again after the reset.
          ResetRenderDevice();
          ApplyDisplayMode(DisplayMode);
        }
        if (DisplayMode == 0) cursor.ClipCursor(&kFullScreenClip);
      }
      break;
    case platform::msg::KeyDown:
      switch (wParam & 0xFF) {
        case platform::vk::Escape:
          system.PostQuitMessage(0);
          break;
        case platform::vk::F:
          // Swaps 0 and 1. DisplayMode is set here because ApplyDisplayMode does not store the
          // mode it is given.
          DisplayMode = (DisplayMode + 1) % 2;
          ApplyDisplayMode(DisplayMode);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Handled messages come here as well, so the default procedure sees each one and supplies the
  // result.
  return system.DefWindowProc(window, message, wParam, lParam);
}

// Works on mainWindow, which must exist already; a mode other than 0 or 1 changes nothing.
void ApplyDisplayMode(int32_t mode) {
  platform::WindowService& system = platform::Windows();
  platform::CursorService& cursor = platform::Cursor();
  if (mode == 0) {
    system.SetWindowStyle(mainWindow, platform::style::Popup);
    const platform::Rect desktop = system.GetDesktopRect();
    system.SetWindowPos(mainWindow, desktop.left, desktop.top, desktop.right, desktop.bottom,
                        true);
    system.UpdateWindow(mainWindow);
    cursor.ClipCursor(&kFullScreenClip);
  } else if (mode == 1) {
    system.SetWindowStyle(mainWindow, platform::style::Caption | platform::style::SysMenu |
                                          platform::style::MinimizeBox);
    platform::Rect desktop = system.GetDesktopRect();
    system.SetWindowPos(mainWindow, desktop.left, desktop.top, desktop.right, desktop.bottom,
                        true);
    const platform::Rect frame = ScaledWindowFrame(WindowScale());
    const int32_t width = frame.right - frame.left;
    const int32_t height = frame.bottom - frame.top;
    // Read again after the changes above, so the centring uses the current desktop: 1920 wide with
    // a frame 640 wide puts the left edge at 640.
    desktop = system.GetDesktopRect();
    system.SetWindowPos(mainWindow, (desktop.right - width) / 2, (desktop.bottom - height) / 2,
                        width, height, true);
    system.UpdateWindow(mainWindow);
    cursor.ClipCursor(nullptr);
  }
}
