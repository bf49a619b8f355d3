// The real common dialogs behind the system desktop, which loads their
// library only when a dialog first runs.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include "ui/desktop_services.h"

namespace tintframe::testing {
namespace {

// Cancels the dialog as soon as it is set up, and notes that it ran.
UINT_PTR CALLBACK CancelAtOnce(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        *reinterpret_cast<bool*>(dialog->lCustData) = true;
        PostMessageW(GetParent(child), WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

TEST(SystemDialogsTest, OpenAndSaveRunTheSystemsDialogs) {
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        bool ran = false;
        wchar_t name[260] = L"wall.gif";
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.lpstrFile = name;
        dialog.nMaxFile = 260;
        dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
        dialog.lpfnHook = CancelAtOnce;
        dialog.lCustData = reinterpret_cast<LPARAM>(&ran);
        ui::DesktopServices& services = ui::SystemDesktopServices();
        const BOOL confirmed =
            save ? services.RunSaveDialog(dialog) : services.RunOpenDialog(dialog);
        EXPECT_FALSE(confirmed);
        EXPECT_TRUE(ran);
        EXPECT_EQ(services.DialogError(), 0u) << "a cancel is no error";

        // A dialog that cannot run says so, where a cancel says nothing.
        OPENFILENAMEW broken = dialog;
        broken.lStructSize = 1;
        broken.Flags = OFN_EXPLORER;
        EXPECT_FALSE(save ? services.RunSaveDialog(broken) : services.RunOpenDialog(broken));
        EXPECT_NE(services.DialogError(), 0u);
    }
}

}  // namespace
}  // namespace tintframe::testing
