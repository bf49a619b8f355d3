#include "ui/memo.h"

#include <algorithm>
#include <memory>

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

namespace {

// A kept buffer this many times larger than the text, and past a mebibyte,
// is given back.
constexpr std::size_t kShrinkFactor = 4;
constexpr std::size_t kKeepAnyway = std::size_t{1} << 20;

bool MuchLarger(std::size_t capacity, std::size_t needed) {
    return capacity > kKeepAnyway && capacity / kShrinkFactor > needed;
}

}  // namespace

std::string_view Memo::ReadAnsiText() {
    const int length = GetWindowTextLengthW(hwnd_);
    const std::size_t needed = static_cast<std::size_t>(std::max(length, 0)) + 1;
    if (needed > wideCapacity_ || MuchLarger(wideCapacity_ * sizeof(wchar_t), needed * 2)) {
        wide_ = std::make_unique_for_overwrite<wchar_t[]>(needed);
        wideCapacity_ = needed;
    }
    const int copied = GetWindowTextW(hwnd_, wide_.get(), static_cast<int>(needed));
    const std::wstring_view text(wide_.get(), static_cast<std::size_t>(std::max(copied, 0)));
    if (MuchLarger(ansi_.capacity(), text.size())) std::string().swap(ansi_);
    ToAnsiText(text, SystemAnsiEncoder(), ansi_);
    return ansi_;
}

void Memo::SetAnsiText(std::string_view text) {
    SetText(FromAnsi(text));
}

}  // namespace tintframe::ui
