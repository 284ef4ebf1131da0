// SPDX-License-Identifier: MIT
// Program entry, start-up and shutdown order, the frame loop and one step.
#pragma once

#include <cstdint>

#include "app/state/shell_state.h"
#include "platform/platform.h"

constexpr int32_t StepsPerSecond = 60;
// The window's style in window mode: its frame is what AdjustWindowRect adds to 640 x 480.
constexpr uint32_t WindowedFrameStyle =
    platform::style::Popup | platform::style::Caption | platform::style::SysMenu;

int WinMain(uintptr_t instance, uintptr_t previousInstance, const char* commandLine,
            int showCommand);
// Start-up steps up to hiding the cursor; false when the program must end at once.
bool StartUp();
// The frame loop; returns the quit message's wParam.
int FrameLoop();
void RunStep();
void Shutdown();

intptr_t MainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);
intptr_t ModeDialogProc(platform::DialogHandle dialog, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);
void ApplyDisplayMode(int32_t mode);
