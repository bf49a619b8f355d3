/*
 * Carries out the forms' requests to the system: file dialogs, message boxes, shell launches and
 * the program's path. SystemServices passes each call on unchanged; the dialog calls first look up
 * their function by name in a library loaded on first use. A dialog function that can't be found
 * is thrown as an Error with a Japanese message, while failures of the calls themselves come back
 * as return values. LaunchFailureMessage turns such a value from the shell into text for the user.
 */
#include "ui/desktop_services.h"

#include <shellapi.h>

#include <string>

#include "ui/error.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

using DialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
using DialogErrorFunction = DWORD(WINAPI*)();

// The common dialog library is loaded when a dialog is first run, not with
// the program: it and the libraries it pulls in cost a noticeable part of
// the start-up and of the working set, and many sessions never open a dialog.
// Loaded by full path from the system folder, never from beside the program.
FARPROC CommonDialog(const char* name) {
    // The static keeps the handle for the rest of the run. A failed load is kept as well, so later
    // calls throw without trying again.
    static const HMODULE library = [] {
        wchar_t folder[MAX_PATH]{};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        // 0 means the call failed; a length of MAX_PATH or more means the path didn't fit and the
        // buffer doesn't hold it.
        if (length == 0 || length >= MAX_PATH) return HMODULE{};
        return LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
    }();
    const FARPROC function = library ? GetProcAddress(library, name) : nullptr;
    // Covers both a library that didn't load and a name it doesn't export.
    if (!function) throw Error(FromUtf8("ファイルダイアログを開けません"));
    return function;
}

template <typename Function>
Function CommonDialogFunction(const char* name) {
    // Nothing checks that Function matches the export, so a new alias must repeat its exact
    // signature and calling convention. The step through void* avoids compiler warnings about
    // casting between unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(CommonDialog(name)));
}

class SystemServices final : public DesktopServices {
public:
    BOOL RunOpenDialog(OPENFILENAMEW& dialog) override {
        return CommonDialogFunction<DialogFunction>("GetOpenFileNameW")(&dialog);
    }
    BOOL RunSaveDialog(OPENFILENAMEW& dialog) override {
        return CommonDialogFunction<DialogFunction>("GetSaveFileNameW")(&dialog);
    }
    DWORD DialogError() override {
        // The code belongs to the most recent dialog call, so it must be read before another
        // dialog runs.
        return CommonDialogFunction<DialogErrorFunction>("CommDlgExtendedError")();
    }
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                       UINT type) override {
        return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    }
    HINSTANCE ShellExecuteFile(HWND owner, const wchar_t* verb, const wchar_t* file,
                               const wchar_t* parameters, const wchar_t* directory,
                               int show) override {
        return ::ShellExecuteW(owner, verb, file, parameters, directory, show);
    }
    std::wstring ProgramPath() override { return ExecutablePath(); }
};

}  // namespace

std::wstring LaunchFailureMessage(const std::wstring& subject, INT_PTR result) {
    std::wstring reason;
    // Expects a failure, 32 or less; a success value would be worded as an error too. Codes
    // without a case show their number, so 29 ends in "エラー番号 29".
    switch (result) {
        case 0:
        case SE_ERR_OOM: reason = FromUtf8("メモリが足りません。"); break;
        case SE_ERR_FNF:
        case SE_ERR_PNF: reason = FromUtf8("ファイルが見つかりません。"); break;
        case SE_ERR_ACCESSDENIED: reason = FromUtf8("アクセスが拒否されました。"); break;
        case ERROR_BAD_FORMAT: reason = FromUtf8("実行できるファイルではありません。"); break;
        case SE_ERR_SHARE: reason = FromUtf8("ファイルがほかのプログラムに使われています。"); break;
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC:
            reason = FromUtf8("この種類のファイルを開くプログラムが関連付けられていません。");
            break;
        default:
            reason = FromUtf8("エラー番号 ") + std::to_wstring(static_cast<long long>(result));
            break;
    }
    return subject + FromUtf8("開けませんでした。\n") + reason;
}

DesktopServices& SystemDesktopServices() {
    // Built on the first call and shared by every caller; the reference stays valid until the
    // program exits.
    static SystemServices services;
    return services;
}

}  // namespace tintframe::ui
