#pragma once

#include <windows.h>
// After windows.h: the dialogs' error codes.
#include <cderr.h>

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
    explicit RecordingDesktop(std::wstring programPath = ui::ExecutablePath())
        : programPath_(std::move(programPath)) {}

    struct DialogRun {
        bool save = false;
        HWND owner = nullptr;
        std::wstring filter;  // with its zero characters, as the dialog would read it
        DWORD filterIndex = 0;
        std::wstring initialName;
        std::wstring initialFolder;
        DWORD nameBufferSize = 0;
        std::wstring defaultExt;
        DWORD flags = 0;
    };
    struct Launch {
        HWND owner = nullptr;
        std::wstring verb;
        std::wstring file;
        std::optional<std::wstring> parameters;
        std::optional<std::wstring> directory;
        int show = 0;
    };
    struct Message {
        HWND owner = nullptr;
        std::wstring text;
        std::wstring caption;
        UINT type = 0;
    };

    // The name the user picks, or nullopt to cancel. Cancels when unset.
    std::function<std::optional<std::wstring>(const DialogRun&)> answer;
    // The filter entry the user leaves selected when confirming; 0 keeps the dialog's.
    DWORD chosenFilterIndex = 0;
    // What the dialog reports after a run that was not confirmed, as
    // CommDlgExtendedError: 0 for a cancel. `failingRuns` runs fail so; the
    // ones after them are answered as usual.
    DWORD dialogError = 0;
    int failingRuns = 0;
    // What the shell answers; above 32 for success, as ShellExecuteW's result.
    INT_PTR launchResult = 42;

    std::vector<DialogRun> dialogs;
    std::vector<Launch> launches;
    std::vector<Message> messages;

    BOOL RunOpenDialog(OPENFILENAMEW& dialog) override { return Run(dialog, false); }
    BOOL RunSaveDialog(OPENFILENAMEW& dialog) override { return Run(dialog, true); }
    DWORD DialogError() override { return lastError_; }

    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                       UINT type) override {
        messages.push_back({owner, text, caption, type});
        return IDOK;
    }

    HINSTANCE ShellExecuteFile(HWND owner, const wchar_t* verb, const wchar_t* file,
                               const wchar_t* parameters, const wchar_t* directory,
                               int show) override {
        Launch launch{owner,        verb ? verb : L"", file ? file : L"",
                      std::nullopt, std::nullopt,      show};
        if (parameters) launch.parameters = parameters;
        if (directory) launch.directory = directory;
        launches.push_back(launch);
        return reinterpret_cast<HINSTANCE>(launchResult);
    }

    std::wstring ProgramPath() override { return programPath_; }

private:
    std::wstring programPath_;
    DWORD lastError_ = 0;

    BOOL Run(OPENFILENAMEW& dialog, bool save) {
        DialogRun run;
        run.save = save;
        run.owner = dialog.hwndOwner;
        if (dialog.lpstrFilter) {
            const wchar_t* end = dialog.lpstrFilter;
            while (end[0] || end[1]) ++end;
            run.filter.assign(dialog.lpstrFilter, end + 2);
        }
        run.filterIndex = dialog.nFilterIndex;
        run.initialName = dialog.lpstrFile;
        run.initialFolder = dialog.lpstrInitialDir ? dialog.lpstrInitialDir : L"";
        run.nameBufferSize = dialog.nMaxFile;
        run.defaultExt = dialog.lpstrDefExt ? dialog.lpstrDefExt : L"";
        run.flags = dialog.Flags;
        dialogs.push_back(run);
        lastError_ = 0;
        if (failingRuns > 0) {
            --failingRuns;
            lastError_ = dialogError;
            return FALSE;
        }
        const std::optional<std::wstring> chosen = answer ? answer(run) : std::nullopt;
        if (!chosen) return FALSE;
        if (chosen->size() >= dialog.nMaxFile) {
            lastError_ = FNERR_BUFFERTOOSMALL;
            return FALSE;
        }
        chosen->copy(dialog.lpstrFile, chosen->size());
        dialog.lpstrFile[chosen->size()] = L'\0';
        if (chosenFilterIndex) dialog.nFilterIndex = chosenFilterIndex;
        return TRUE;
    }
};

}  // namespace tintframe::testing
