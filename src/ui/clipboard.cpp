#include "ui/clipboard.h"

#include <cstring>
#include <utility>

#include "ui/error.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

// Another program may hold the clipboard for a moment: ask a few times.
bool OpenClipboardFor(HWND owner) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

class OpenedClipboard {
public:
    OpenedClipboard() = default;
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() { CloseClipboard(); }
};

// Moveable global memory, ours until the clipboard takes it.
class GlobalMemory {
public:
    explicit GlobalMemory(std::size_t bytes) : memory_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;
    ~GlobalMemory() {
        if (memory_) GlobalFree(memory_);
    }
    HGLOBAL Get() const { return memory_; }
    HGLOBAL Release() { return std::exchange(memory_, nullptr); }

private:
    HGLOBAL memory_;
};

Error CannotCopy() {
    return Error(FromUtf8("クリップボードにコピーできませんでした。"));
}

}  // namespace

void CopyToClipboard(HWND owner, std::wstring_view text) {
    GlobalMemory memory((text.size() + 1) * sizeof(wchar_t));
    if (!memory.Get()) throw CannotCopy();
    {
        auto* target = static_cast<wchar_t*>(GlobalLock(memory.Get()));
        if (!target) throw CannotCopy();
        std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
        target[text.size()] = L'\0';
        GlobalUnlock(memory.Get());
    }
    if (!OpenClipboardFor(owner)) throw CannotCopy();
    const OpenedClipboard opened;
    if (!EmptyClipboard()) throw CannotCopy();
    if (!SetClipboardData(CF_UNICODETEXT, memory.Get())) throw CannotCopy();
    // The system owns the memory now.
    memory.Release();
}

}  // namespace tintframe::ui
