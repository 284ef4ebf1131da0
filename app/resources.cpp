/*
 * Describes the screen-mode dialog as constant data: StartUp passes the template to DialogBox, and
 * ModeDialogProc acts on the control ids given here.
 */
#include "app/resources.h"

namespace {

using platform::ControlKind;

// The group box has id -1 because ModeDialogProc has no case for it; a control that should react
// needs its own id there.
const platform::DialogControl modeDialogControls[] = {
    {IdStart, "START", ControlKind::DefaultPushButton, true, false, 8, 64, 72, 16},
    {IdExit, "EXIT", ControlKind::PushButton, true, false, 8, 88, 72, 16},
    // "画面モード"
    {-1, "\x89\xE6\x96\xCA\x83\x82\x81\x5B\x83\x68", ControlKind::GroupBox, false, true, 8, 8, 72,
     48},
    // "ウィンドウ"
    {IdWindowRadio, "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45", ControlKind::AutoRadioButton,
     false, false, 16, 24, 43, 10},
    // "フルスクリーン"
    {IdFullScreenRadio, "\x83\x74\x83\x8B\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93",
     ControlKind::AutoRadioButton, false, false, 16, 40, 58, 10},
};

}  // namespace

// The control count is computed from the array, five at present, so it follows when a control is
// added.
const platform::DialogTemplate modeDialog = {
    ModeDialogId,
    // "画面モードを選んで下さい"
    "\x89\xE6\x96\xCA\x83\x82\x81\x5B\x83\x68\x82\xF0\x91\x49\x82\xF1\x82\xC5\x89\xBA\x82\xB3"
    "\x82\xA2",
    // "ＭＳ Ｐゴシック"
    "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E",
    9,
    0,
    0,
    90,
    115,
    modeDialogControls,
    static_cast<int32_t>(sizeof modeDialogControls / sizeof modeDialogControls[0]),
};
