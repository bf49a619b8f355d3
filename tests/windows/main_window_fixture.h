#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "main_window/frm_main.h"
#include "recording_desktop.h"
#include "temp_folder.h"
#include "ui/application.h"

namespace tintframe::testing {

// A main window of its own for each test, talking to a recording desktop,
// with its program folder moved to a fresh temporary folder.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : form(app, desktop) { form.ExeDir = folder.Path(); }

    // As the menu does it.
    void Choose(const ui::MenuItem& item) {
        SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(item.Id(), 0), 0);
    }
    // As a mouse click does it.
    static void Click(const ui::Control& control) {
        SendMessageW(control.Handle(), BM_CLICK, 0, 0);
    }
    // Shows the window and waits until it is active: under X the activation
    // arrives as an event after ShowWindow returns.
    void ShowForm() {
        form.Show();
        for (int i = 0; i < 200 && GetActiveWindow() != form.Handle(); ++i) {
            app.ProcessMessages();
            Sleep(10);
        }
        app.ProcessMessages();
    }
    std::string DefaultPagePath() const { return folder.Path() + "test.htm"; }

    ui::Application app;
    RecordingDesktop desktop;
    TempFolder folder;
    TForm1 form;
};

// A drop handle as the shell makes it, holding ANSI names.
inline HDROP MakeDrop(const std::vector<std::string>& names) {
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& name : names) size += name.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* next = reinterpret_cast<char*>(header + 1);
    for (const std::string& name : names) {
        name.copy(next, name.size());
        next += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The page the program writes for `reference` around `bodyLines` (CR LF each).
inline std::string ExpectedPage(const std::string& reference, const std::string& bodyLines) {
    return "<HTML>\r\n\r\n<BODY BACKGROUND=\"" + reference + "\" >\r\n\r\n" + bodyLines +
           "</BODY>\r\n</HTML>\r\n";
}

}  // namespace tintframe::testing
