#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <string>

namespace tintframe::ui {

// The few points where forms reach outside the program: the common file
// dialogs, message boxes, the shell and the program's own place on disk. The program uses the
// system's own; a test answers them instead and records what was asked.
// Names and paths are UTF-16 throughout, so no name the file system holds is
// bent on its way.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual BOOL RunOpenDialog(OPENFILENAMEW& dialog) = 0;
    virtual BOOL RunSaveDialog(OPENFILENAMEW& dialog) = 0;
    // Why the last dialog run returned FALSE: 0 for the user's cancel, else
    // the common dialogs' error code (CommDlgExtendedError).
    virtual DWORD DialogError() = 0;
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                               UINT type) = 0;
    // Arguments as ShellExecuteW takes them; a null pointer stands for "none".
    virtual HINSTANCE ShellExecuteFile(HWND owner, const wchar_t* verb, const wchar_t* file,
                                       const wchar_t* parameters, const wchar_t* directory,
                                       int show) = 0;
    // Full path of the running program; its folder holds the settings file and the page.
    virtual std::wstring ProgramPath() = 0;

protected:
    DesktopServices() = default;
    DesktopServices(const DesktopServices&) = default;
    DesktopServices& operator=(const DesktopServices&) = default;
};

// What the user reads when the shell could not open something: `subject`
// says what ("C:\\x\\test.htm を"), `result` is ShellExecute's answer (32 or
// less), told as a reason in Japanese.
std::wstring LaunchFailureMessage(const std::wstring& subject, INT_PTR result);

// The real dialogs, message boxes, shell and executable. It holds no state.
DesktopServices& SystemDesktopServices();

}  // namespace tintframe::ui
