#pragma once

#include <windows.h>

namespace tintframe::ui {

// Keys and mouse buttons held during an input event.
using ShiftState = unsigned;
enum : ShiftState {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};

// Shift, Alt and Ctrl as the thread's input state has them for the message
// being handled.
inline ShiftState KeyShift() {
    ShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    return shift;
}

}  // namespace tintframe::ui
