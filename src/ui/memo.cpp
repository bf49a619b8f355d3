#include "ui/memo.h"

#include "ui/wide_text.h"

namespace tintframe::ui {

DWORD Memo::Style() const {
    return ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN |
           WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
}

void Memo::Created() {
    // An edit control stops at about 32,000 characters unless told; zero lifts the limit.
    SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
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

void Memo::SetFont(const FontDescription& description) {
    font_ = Font(description);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
}

}  // namespace tintframe::ui
