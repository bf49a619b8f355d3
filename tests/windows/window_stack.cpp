// Lists the shown top-level windows that have a title, from the top of the
// z-order down, one a line: "T" for a window kept above all others
// (topmost) or "-", a space, then the title in UTF-8. The end-to-end run
// reads with it how Windows stacks the program's windows.
//   window_stack --texts TITLE
// prints instead the text of each child window of the shown window titled
// TITLE (UTF-8), one a line: what the report's labels say.
//   window_stack --editor TITLE
// prints the whole text of that window's multi-line edit control (UTF-8), as
// the control holds it now: whether typed keys have arrived yet.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK PrintText(HWND child, LPARAM) {
    wchar_t text[1024]{};
    if (GetWindowTextW(child, text, 1024) > 0) std::printf("%s\n", Utf8(text).c_str());
    return TRUE;
}

BOOL CALLBACK FindEditor(HWND child, LPARAM found) {
    wchar_t kind[16]{};
    GetClassNameW(child, kind, 16);
    if (lstrcmpiW(kind, L"Edit") != 0 || !(GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE)) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The text of another process's edit control: WM_GETTEXT is carried across
// processes, where GetWindowText would give only its caption.
int PrintEditor(HWND window) {
    HWND editor = nullptr;
    EnumChildWindows(window, FindEditor, reinterpret_cast<LPARAM>(&editor));
    DWORD_PTR length = 0;
    if (!editor ||
        !SendMessageTimeoutW(editor, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return 1;
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(editor, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &copied)) {
        return 1;
    }
    text.resize(copied);
    std::fputs(Utf8(text.c_str()).c_str(), stdout);
    return 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments && count == 3 &&
        (std::wstring(arguments[1]) == L"--texts" || std::wstring(arguments[1]) == L"--editor")) {
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            wchar_t title[256]{};
            if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0) continue;
            if (std::wstring(title) != arguments[2]) continue;
            if (std::wstring(arguments[1]) == L"--editor") return PrintEditor(window);
            EnumChildWindows(window, PrintText, 0);
            return 0;
        }
        return 1;
    }
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        wchar_t title[256]{};
        if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0) continue;
        const bool topMost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        std::printf("%c %s\n", topMost ? 'T' : '-', Utf8(title).c_str());
    }
    return 0;
}
