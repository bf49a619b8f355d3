// Lists the shown top-level windows that have a title, from the top of the
// z-order down, one a line: "T" for a window kept above all others
// (topmost) or "-", a space, then the title in UTF-8. The end-to-end run
// reads with it how Windows stacks the program's windows.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

int main() {
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        wchar_t title[256]{};
        if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0) continue;
        const bool topMost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        std::printf("%c %s\n", topMost ? 'T' : '-', Utf8(title).c_str());
    }
    return 0;
}
