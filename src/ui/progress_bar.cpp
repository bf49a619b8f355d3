#include "ui/progress_bar.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <stdexcept>

namespace tintframe::ui {

namespace {

// Loaded with the first bar made, not at the program's start.
bool LoadProgressClass() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    return InitCommonControlsEx(&controls) != FALSE;
}

}  // namespace

const wchar_t* ProgressBar::ClassName() const {
    static const bool loaded = LoadProgressClass();
    if (!loaded) throw std::runtime_error("InitCommonControlsEx failed for the progress bar");
    return PROGRESS_CLASSW;
}

void ProgressBar::Created() {
    SendMessageW(hwnd_, PBM_SETRANGE32, 0, kFull);
    ShowWindow(hwnd_, SW_HIDE);
}

void ProgressBar::SetPosition(int position) {
    SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

int ProgressBar::Position() const {
    return static_cast<int>(SendMessageW(hwnd_, PBM_GETPOS, 0, 0));
}

void ProgressBar::SetShown(bool shown) {
    ShowWindow(hwnd_, shown ? SW_SHOWNA : SW_HIDE);
}

bool ProgressBar::Shown() const {
    return IsWindowVisible(hwnd_) != FALSE;
}

}  // namespace tintframe::ui
