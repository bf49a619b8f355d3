#include "ui/desktop_services.h"

#include <shellapi.h>

#include <string>

#include "ui/error.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

using DialogFunction = BOOL(WINAPI*)(OPENFILENAMEA*);

// The common dialog library is loaded when a dialog is first run, not with
// the program: it and the libraries it pulls in cost a noticeable part of
// the start-up and of the working set, and many sessions never open a dialog.
// Loaded by full path from the system folder, never from beside the program.
DialogFunction CommonDialog(const char* name) {
    static const HMODULE library = [] {
        wchar_t folder[MAX_PATH]{};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return HMODULE{};
        return LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
    }();
    const FARPROC function = library ? GetProcAddress(library, name) : nullptr;
    if (!function) throw Error(FromUtf8("ファイルダイアログを開けません"));
    return reinterpret_cast<DialogFunction>(reinterpret_cast<void*>(function));
}

class SystemServices final : public DesktopServices {
public:
    BOOL RunOpenDialog(OPENFILENAMEA& dialog) override {
        return CommonDialog("GetOpenFileNameA")(&dialog);
    }
    BOOL RunSaveDialog(OPENFILENAMEA& dialog) override {
        return CommonDialog("GetSaveFileNameA")(&dialog);
    }
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                       UINT type) override {
        return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    }
    HINSTANCE ShellExecuteFile(HWND owner, const char* verb, const char* file,
                               const char* parameters, const char* directory, int show) override {
        return ::ShellExecuteA(owner, verb, file, parameters, directory, show);
    }
    std::string ProgramPath() override { return ExecutablePath(); }
};

}  // namespace

DesktopServices& SystemDesktopServices() {
    static SystemServices services;
    return services;
}

}  // namespace tintframe::ui
