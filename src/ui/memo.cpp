#include "ui/memo.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "text/ansi_text.h"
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
    // The editor may hold megabytes: its text goes into a buffer that is not
    // cleared first, and from there straight into the ANSI result.
    const int length = GetWindowTextLengthW(hwnd_);
    if (length <= 0) return {};
    const auto buffer =
        std::make_unique_for_overwrite<wchar_t[]>(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(hwnd_, buffer.get(), length + 1);
    // Characters the code page lacks become character references, so the
    // page shows what the user typed.
    return ToAnsiText(
        std::wstring_view(buffer.get(), static_cast<std::size_t>(std::max(copied, 0))),
        SystemAnsiEncoder());
}

void Memo::SetAnsiText(std::string_view text) {
    // A multi-line edit says nothing of text set by the program, on Windows;
    // Wine's may, so the notification is held off here as well.
    const std::function<void()> onChange = std::exchange(OnChange, nullptr);
    SetText(FromAnsi(text));
    OnChange = onChange;
}

void Memo::Command(WORD code) {
    if (code == EN_CHANGE && OnChange) OnChange();
}

}  // namespace tintframe::ui
