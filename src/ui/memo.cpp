#include "ui/memo.h"

#include <algorithm>
#include <memory>
#include <optional>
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

namespace {

// A kept buffer this many times larger than the text, and past a mebibyte,
// is given back.
constexpr std::size_t kShrinkFactor = 4;
constexpr std::size_t kKeepAnyway = std::size_t{1} << 20;

bool MuchLarger(std::size_t capacity, std::size_t needed) {
    return capacity > kKeepAnyway && capacity / kShrinkFactor > needed;
}

}  // namespace

std::wstring_view Memo::CopyText() {
    const int length = GetWindowTextLengthW(hwnd_);
    const std::size_t needed = static_cast<std::size_t>(std::max(length, 0)) + 1;
    if (needed > wideCapacity_ || MuchLarger(wideCapacity_ * sizeof(wchar_t), needed * 2)) {
        wide_ = std::make_unique_for_overwrite<wchar_t[]>(needed);
        wideCapacity_ = needed;
    }
    const int copied = GetWindowTextW(hwnd_, wide_.get(), static_cast<int>(needed));
    return std::wstring_view(wide_.get(), static_cast<std::size_t>(std::max(copied, 0)));
}

namespace {

// The multi-line edit control's own text buffer, locked for as long as this
// lives; no message may reach the control meanwhile.
class LentText {
public:
    explicit LentText(HWND edit)
        : handle_(reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0))),
          text_(handle_ ? static_cast<const wchar_t*>(LocalLock(handle_)) : nullptr) {
        if (text_) {
            const std::size_t room = LocalSize(handle_) / sizeof(wchar_t);
            const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
            // Trusted only when the buffer holds the whole text and its end.
            if (length < room && text_[length] == L'\0') view_ = std::wstring_view(text_, length);
        }
    }
    LentText(const LentText&) = delete;
    LentText& operator=(const LentText&) = delete;
    ~LentText() {
        if (text_) LocalUnlock(handle_);
    }
    // Null when the control does not lend its buffer.
    const std::wstring_view* View() const { return view_ ? &*view_ : nullptr; }

private:
    HLOCAL handle_;
    const wchar_t* text_;
    std::optional<std::wstring_view> view_;
};

}  // namespace

std::string_view Memo::ReadAnsiText() {
    const LentText lent(hwnd_);
    const std::wstring_view text = lent.View() ? *lent.View() : CopyText();
    if (MuchLarger(ansi_.capacity(), text.size())) std::string().swap(ansi_);
    ToAnsiText(text, SystemAnsiEncoder(), ansi_);
    return ansi_;
}

void Memo::SetAnsiText(std::string_view text) {
    // A multi-line edit says nothing of text set by the program, on Windows;
    // Wine's may, so the notification is held off here as well.
    const std::function<void()> onChange = std::exchange(OnChange, nullptr);
    SetText(FromAnsi(text));
    OnChange = onChange;
}

std::wstring Memo::WideText() const {
    return Text();
}

void Memo::PlaceCaret(std::size_t at) {
    SendMessageW(hwnd_, EM_SETSEL, at, static_cast<LPARAM>(at));
    SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

void Memo::ReplaceRange(std::size_t from, std::size_t to, std::wstring_view text) {
    SendMessageW(hwnd_, EM_SETSEL, from, static_cast<LPARAM>(to));
    const std::wstring replacement(text);
    // The edit is undone alone: the control would take an insertion where
    // the last one began as more of it, and one undo would take both.
    SendMessageW(hwnd_, EM_EMPTYUNDOBUFFER, 0, 0);
    // TRUE: the edit can be undone.
    SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.c_str()));
    SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

void Memo::Command(WORD code) {
    if (code == EN_CHANGE && OnChange) OnChange();
}

}  // namespace tintframe::ui
