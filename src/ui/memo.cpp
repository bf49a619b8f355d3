#include "ui/memo.h"

#include <commctrl.h>

#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

LRESULT CALLBACK LeaveTabToDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, LeaveTabToDialog, 0);
    LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_GETDLGCODE) {
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_TAB) {
            result &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        }
    }
    return result;
}

}  // namespace

DWORD Memo::Style() const {
    return ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN |
           WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
}

void Memo::Created() {
    // An edit control stops at about 32,000 characters unless told; zero lifts the limit.
    SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(hwnd_, LeaveTabToDialog, 0, 0);
}

Memo::~Memo() {
    // The form may still show the editor while its members go; let go of our font first.
    if (hwnd_ && IsWindow(hwnd_)) SendMessageW(hwnd_, WM_SETFONT, 0, FALSE);
}

std::string Memo::AnsiText() const {
    return ToAnsi(Text());
}

void Memo::SetAnsiText(std::string_view text) {
    SetText(FromAnsi(text));
}

void Memo::SetFont(const FontSpec& spec) {
    font_ = Font(spec);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
}

}  // namespace tintframe::ui
