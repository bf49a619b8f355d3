#pragma once

#include <windows.h>

#include <string>

#include "ui/portable/geometry.h"

namespace tintframe::testing {

// What a window shows, asked of the window itself (an edit keeps its own text).
inline std::wstring WindowText(HWND hwnd) {
    wchar_t text[256]{};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// Where a control sits in its parent's client area.
inline ui::Bounds BoundsInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Whether the window stays above all others.
inline bool IsTopMost(HWND hwnd) {
    return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

}  // namespace tintframe::testing
