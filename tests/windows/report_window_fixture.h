#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "main_window_fixture.h"
#include "test_images.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::testing {

inline constexpr Pixel kBlackPixel{0, 0, 0};
inline constexpr Pixel kWhitePixel{0xFF, 0xFF, 0xFF};

// The report's first width inside its frame: the designed 700, widened to
// show every column of the list, its edges and a scroll bar beside the
// rows where the work area has room for that.
inline int FirstClientWidth(const TFrm_report& report) {
    const int designed = ui::ScaleLength(700, report.TextHeight());
    const int margins = designed - ui::ScaleLength(692, report.TextHeight());
    const int columns = report.List_Rows.ColumnsWidth() + 2 * GetSystemMetrics(SM_CXEDGE) +
                        GetSystemMetrics(SM_CXVSCROLL) + margins;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(report.Handle(), GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongW(report.Handle(), GWL_EXSTYLE)));
    const int room = report.ScreenWorkArea().width - (frame.right - frame.left);
    return columns > designed && columns <= room ? columns : designed;
}

// The main window of MainWindowTest, with images to drop and the report to read.
class ReportWindowTest : public MainWindowTest {
protected:
    ReportWindowTest() = default;
    explicit ReportWindowTest(std::string_view settings) : MainWindowTest(settings) {}

    // A BMP of `picture` in the program's folder; returns its path.
    std::wstring MakeBmp(const std::wstring& name, const Picture& picture) {
        const std::wstring path = folder.Path() + name;
        EXPECT_TRUE(ui::WriteWholeFile(path, BmpFile(picture, false)));
        return path;
    }
    // The left half black, the right half white.
    std::wstring MakeHalfAndHalf(const std::wstring& name = L"half and half.bmp") {
        return MakeBmp(name, LeftAndRight(4, 2, 2, kBlackPixel, kWhitePixel));
    }
    TFrm_report& Report() { return *form.Frm_report; }
    bool ReportShown() const {
        return form.Frm_report && IsWindowVisible(form.Frm_report->Handle());
    }

    // The list's cells as it gives them to anyone who asks, row by row.
    static std::vector<std::vector<std::wstring>> ListCells(HWND list) {
        const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        std::vector<std::vector<std::wstring>> cells;
        for (int row = 0; row < rows; ++row) {
            std::vector<std::wstring>& line = cells.emplace_back();
            for (int column = 0; column < columns; ++column) {
                wchar_t text[256]{};
                LVITEMW item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = 256;
                SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
                line.push_back(text);
            }
        }
        return cells;
    }
    // Handles the program's messages until the report has read the page it
    // is reading and counted the image (at most 20 s); true when it has.
    bool WaitForCount() {
        const auto busy = [&] {
            return form.Frm_report && (Report().ReadingPage() || Report().Counting());
        };
        const DWORD start = GetTickCount();
        while (busy() && GetTickCount() - start < 20000) {
            app.ProcessMessages();
            Sleep(1);
        }
        app.ProcessMessages();
        return !busy();
    }
    // The rows once the count is done.
    std::vector<std::vector<std::wstring>> Cells() {
        EXPECT_TRUE(WaitForCount());
        return ListCells(Report().List_Rows.Handle());
    }
    // The colour column of each row, in the order shown.
    std::vector<std::wstring> ColoursShown() {
        std::vector<std::wstring> colours;
        for (const auto& row : Cells()) colours.push_back(row.at(1));
        return colours;
    }

    // What the clipboard holds as Unicode text; "<none>" when it holds none.
    static std::wstring ClipboardText() {
        std::wstring text = L"<none>";
        for (int attempt = 0; attempt < 10 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    static void EmptyTheClipboard() {
        for (int attempt = 0; attempt < 10 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
        EmptyClipboard();
        CloseClipboard();
    }

    // A key pressed with `held` down while `window` has it, as the keyboard
    // posts it, handled by the program's loop.
    void PressKey(HWND window, WORD key, std::initializer_list<BYTE> held = {}) {
        BYTE state[256]{};
        for (BYTE modifier : held) state[modifier] = 0x80;
        SetKeyboardState(state);
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 1 | 3u << 30);
        app.ProcessMessages();
        const BYTE none[256]{};
        SetKeyboardState(const_cast<BYTE*>(none));
    }
};

}  // namespace tintframe::testing
