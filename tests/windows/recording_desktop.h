#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/desktop_services.h"
#include "ui/files.h"

namespace tintframe::testing {

// Stands in for the file dialogs, message boxes and the shell: answers as the
// test says and records every question. The program seems to live at
// `programPath`, the test program itself unless a test moves it.
class RecordingDesktop final : public ui::DesktopServices {
public:
    explicit RecordingDesktop(std::string programPath = ui::ExecutablePath())
        : programPath_(std::move(programPath)) {}

    struct DialogRun {
        bool save = false;
        HWND owner = nullptr;
        std::string filter;  // with its zero bytes, as the dialog would read it
        DWORD filterIndex = 0;
        std::string initialName;
        DWORD nameBufferSize = 0;
        std::string defaultExt;
        DWORD flags = 0;
    };
    struct Launch {
        HWND owner = nullptr;
        std::string verb;
        std::string file;
        std::optional<std::string> parameters;
        std::optional<std::string> directory;
        int show = 0;
    };
    struct Message {
        HWND owner = nullptr;
        std::wstring text;
        std::wstring caption;
        UINT type = 0;
    };

    // The name the user picks, or nullopt to cancel. Cancels when unset.
    std::function<std::optional<std::string>(const DialogRun&)> answer;
    // The filter entry the user leaves selected when confirming; 0 keeps the dialog's.
    DWORD chosenFilterIndex = 0;
    // What the shell answers; above 32 for success, as ShellExecuteA's result.
    INT_PTR launchResult = 42;

    std::vector<DialogRun> dialogs;
    std::vector<Launch> launches;
    std::vector<Message> messages;

    BOOL RunOpenDialog(OPENFILENAMEA& dialog) override { return Run(dialog, false); }
    BOOL RunSaveDialog(OPENFILENAMEA& dialog) override { return Run(dialog, true); }

    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                       UINT type) override {
        messages.push_back({owner, text, caption, type});
        return IDOK;
    }

    HINSTANCE ShellExecuteFile(HWND owner, const char* verb, const char* file,
                               const char* parameters, const char* directory, int show) override {
        Launch launch{owner, verb ? verb : "", file ? file : "", std::nullopt, std::nullopt, show};
        if (parameters) launch.parameters = parameters;
        if (directory) launch.directory = directory;
        launches.push_back(launch);
        return reinterpret_cast<HINSTANCE>(launchResult);
    }

    std::string ProgramPath() override { return programPath_; }

private:
    std::string programPath_;

    BOOL Run(OPENFILENAMEA& dialog, bool save) {
        DialogRun run;
        run.save = save;
        run.owner = dialog.hwndOwner;
        if (dialog.lpstrFilter) {
            const char* end = dialog.lpstrFilter;
            while (end[0] || end[1]) ++end;
            run.filter.assign(dialog.lpstrFilter, end + 2);
        }
        run.filterIndex = dialog.nFilterIndex;
        run.initialName = dialog.lpstrFile;
        run.nameBufferSize = dialog.nMaxFile;
        run.defaultExt = dialog.lpstrDefExt ? dialog.lpstrDefExt : "";
        run.flags = dialog.Flags;
        dialogs.push_back(run);
        const std::optional<std::string> chosen = answer ? answer(run) : std::nullopt;
        if (!chosen || chosen->size() >= dialog.nMaxFile) return FALSE;
        chosen->copy(dialog.lpstrFile, chosen->size());
        dialog.lpstrFile[chosen->size()] = '\0';
        if (chosenFilterIndex) dialog.nFilterIndex = chosenFilterIndex;
        return TRUE;
    }
};

}  // namespace tintframe::testing
