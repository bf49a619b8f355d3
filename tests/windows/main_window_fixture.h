#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drop_files.h"
#include "expected_page.h"
#include "main_window/frm_main.h"
#include "recording_desktop.h"
#include "temp_folder.h"
#include "ui/application.h"
#include "ui/files.h"
#include "ui/unique_handle.h"

namespace tintframe::testing {

// The caption of the program's error boxes, as the program sets it.
inline const std::wstring kProgramTitle = L"Orvenna Tintframe";

// A fresh temporary folder standing in for the program's folder, holding the
// settings file `settings` when there is one.
class ProgramFolder : public TempFolder {
public:
    explicit ProgramFolder(std::optional<std::string_view> settings) {
        if (settings) ui::WriteWholeFile(SettingsPath(), *settings);
    }
    std::wstring SettingsPath() const { return Path() + L"tintframe.ini"; }
};

// A main window of its own for each test, talking to a recording desktop,
// with its program in a fresh temporary folder: without settings, it starts
// as on the first run.
class MainWindowTest : public ::testing::Test {
protected:
    explicit MainWindowTest(std::optional<std::string_view> settings = std::nullopt)
        : folder(settings), form(app, desktop) {
        app.SetTitle(kProgramTitle);
    }

    // As the menu does it.
    void Choose(const ui::MenuItem& item) {
        SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(item.Id(), 0), 0);
    }
    // As a mouse click does it.
    static void Click(const ui::Control& control) {
        SendMessageW(control.Handle(), BM_CLICK, 0, 0);
    }
    // Shows the window, brings it to the front as a user's click would, and
    // waits until it is active with the focus on one of its controls, and
    // stays so for a moment: under X, activation arrives as events after
    // ShowWindow, and a test program's first window is not always given the
    // foreground by itself.
    void ShowForm() {
        form.Show();
        int settled = 0;
        for (int i = 0; i < 300 && settled < 10; ++i) {
            if (GetActiveWindow() != form.Handle() && i % 10 == 0) {
                SetForegroundWindow(form.Handle());
            }
            app.ProcessMessages();
            const bool ready =
                GetActiveWindow() == form.Handle() && IsChild(form.Handle(), GetFocus());
            settled = ready ? settled + 1 : 0;
            if (settled < 10) Sleep(10);
        }
    }
    // Handles the program's messages for about `ms` milliseconds, timers included.
    void HandleMessagesFor(DWORD ms) {
        const DWORD start = GetTickCount();
        do {
            app.ProcessMessages();
            Sleep(5);
        } while (GetTickCount() - start < ms);
    }
    std::wstring DefaultPagePath() const { return folder.Path() + L"test.htm"; }
    // As the shell drops files on the window.
    void Drop(HDROP files) {
        SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(files), 0);
    }
    // The folders of `path`, a path in the program's folder, made as needed
    // (however long the path).
    void MakeFoldersFor(const std::wstring& path) {
        for (std::size_t at = folder.Path().size();
             (at = path.find(L'\\', at)) != std::wstring::npos; ++at) {
            CreateDirectoryW((L"\\\\?\\" + path.substr(0, at)).c_str(), nullptr);
        }
    }
    // A small file at `relative` in the program's folder, its folders made
    // as needed; returns its full path.
    std::wstring MakeImage(const std::wstring& relative) {
        const std::wstring path = folder.Path() + relative;
        MakeFoldersFor(path);
        ui::FileHandle file(CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.Get(), "GIF89a", 6, &written, nullptr);
        return path;
    }

    ui::Application app;
    ProgramFolder folder;
    RecordingDesktop desktop{folder.Path() + L"tintframe.exe"};
    TForm1 form;
};

}  // namespace tintframe::testing
