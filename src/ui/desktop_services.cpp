#include "ui/desktop_services.h"

#include <shellapi.h>

#include "ui/files.h"

namespace tintframe::ui {

namespace {

class SystemServices final : public DesktopServices {
public:
    BOOL RunOpenDialog(OPENFILENAMEA& dialog) override { return ::GetOpenFileNameA(&dialog); }
    BOOL RunSaveDialog(OPENFILENAMEA& dialog) override { return ::GetSaveFileNameA(&dialog); }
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
