#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <string>

namespace tintframe::ui {

// The few points where forms reach outside the program: the common file
// dialogs, message boxes, the shell and the program's own place on disk. The program uses the
// system's own; a test answers them instead and records what was asked.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual BOOL RunOpenDialog(OPENFILENAMEA& dialog) = 0;
    virtual BOOL RunSaveDialog(OPENFILENAMEA& dialog) = 0;
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                               UINT type) = 0;
    // Arguments as ShellExecuteA takes them; a null pointer stands for "none".
    virtual HINSTANCE ShellExecuteFile(HWND owner, const char* verb, const char* file,
                                       const char* parameters, const char* directory, int show) = 0;
    // Full path of the running program (ANSI bytes); its folder holds the
    // settings file and the page.
    virtual std::string ProgramPath() = 0;

protected:
    DesktopServices() = default;
    DesktopServices(const DesktopServices&) = default;
    DesktopServices& operator=(const DesktopServices&) = default;
};

// The real dialogs, message boxes, shell and executable. It holds no state.
DesktopServices& SystemDesktopServices();

}  // namespace tintframe::ui
