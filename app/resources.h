// SPDX-License-Identifier: MIT
// The program's resources: the screen-mode dialog (101) and the icon (102).
#pragma once

#include "platform/platform.h"

constexpr int32_t ModeDialogId = 101;
constexpr int32_t ProgramIconId = 102;

// Control ids of the screen-mode dialog.
constexpr int32_t IdWindowRadio = 1002;
constexpr int32_t IdFullScreenRadio = 1003;
constexpr int32_t IdExit = 1005;
constexpr int32_t IdStart = 1006;

extern const platform::DialogTemplate modeDialog;
