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

std::string Memo::AnsiText() const {
    return ToAnsi(Text());
}

void Memo::SetAnsiText(std::string_view text) {
    SetText(FromAnsi(text));
}

}  // namespace tintframe::ui
