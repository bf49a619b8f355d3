// 常に手前に表示 with the legibility report: ticked, the main window and the
// report it owns stay above ordinary windows, the report above the main
// window; cleared, neither does. With the report open, closed and reopened,
// and across a restart.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "report_window_fixture.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

// The place of a top-level window in the z-order, 0 at the top.
int ZPlace(HWND window) {
    int place = 0;
    for (HWND at = GetTopWindow(nullptr); at; at = GetWindow(at, GW_HWNDNEXT), ++place) {
        if (at == window) return place;
    }
    return -1;
}

// An ordinary window of this process, shown where it covers nothing of ours.
class OrdinaryWindow {
public:
    OrdinaryWindow()
        : hwnd_(CreateWindowExW(0, L"STATIC", L"ordinary", WS_POPUP | WS_VISIBLE, 1100, 900, 60, 40,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    OrdinaryWindow(const OrdinaryWindow&) = delete;
    OrdinaryWindow& operator=(const OrdinaryWindow&) = delete;
    ~OrdinaryWindow() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }

private:
    HWND hwnd_;
};

class ReportTopMostTest : public ReportWindowTest {
protected:
    ReportTopMostTest() : ReportWindowTest("[Settings]\r\nTopMost=0\r\n") {}

    // Both windows carry the style or neither; the report stays above the
    // main window; and an ordinary window brought to the top of its kind
    // comes above them only when they are not topmost.
    void ExpectTopMost(TForm1& main, bool topMost) {
        // Showing and activating bring their X events a moment later; they
        // may restack the windows: let them come first.
        for (int i = 0; i < 5; ++i) {
            app.ProcessMessages();
            Sleep(20);
        }
        const HWND report = main.Frm_report->Handle();
        EXPECT_EQ(IsTopMost(main.Handle()), topMost) << "the main window";
        EXPECT_EQ(IsTopMost(report), topMost) << "the report";
        if (IsWindowVisible(report)) {
            EXPECT_LT(ZPlace(report), ZPlace(main.Handle())) << "the report above its owner";
        }
        SetWindowPos(ordinary.Handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(ZPlace(ordinary.Handle()) < ZPlace(main.Handle()), !topMost)
            << "an ordinary window over the main window";
        if (IsWindowVisible(report)) {
            EXPECT_EQ(ZPlace(ordinary.Handle()) < ZPlace(report), !topMost)
                << "an ordinary window over the report";
        }
    }
    void Toggle() {
        Click(form.Chk_TopMost);
        app.ProcessMessages();
    }

    OrdinaryWindow ordinary;
};

TEST_F(ReportTopMostTest, TheReportGoesWithTheMainWindowOpenClosedAndAcrossARestart) {
    ShowForm();
    Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    {
        SCOPED_TRACE("opened, cleared");
        ExpectTopMost(form, false);
    }
    for (const bool ticked : {true, false, true}) {
        SCOPED_TRACE(ticked ? "open, ticked" : "open, cleared");
        Toggle();
        ASSERT_EQ(form.Chk_TopMost.Checked(), ticked);
        ExpectTopMost(form, ticked);
    }
    // Closed, the report keeps following, and shows as the box says.
    SendMessageW(Report().Handle(), WM_CLOSE, 0, 0);
    ASSERT_FALSE(ReportShown());
    for (const bool ticked : {false, true, false}) {
        SCOPED_TRACE(ticked ? "closed, ticked" : "closed, cleared");
        Toggle();
        ExpectTopMost(form, ticked);
    }
    Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    {
        SCOPED_TRACE("reopened, cleared");
        ExpectTopMost(form, false);
    }
    Toggle();
    {
        SCOPED_TRACE("reopened, ticked");
        ExpectTopMost(form, true);
    }

    // Closed ticked with the report open: at the next start both are topmost.
    Choose(form.N5);
    ASSERT_FALSE(form.IsOpen());
    TForm1 again(app, desktop);
    again.Show();
    app.ProcessMessages();
    ASSERT_TRUE(again.Frm_report);
    ASSERT_TRUE(IsWindowVisible(again.Frm_report->Handle()));
    {
        SCOPED_TRACE("restarted, ticked");
        ExpectTopMost(again, true);
    }
    Click(again.Chk_TopMost);
    app.ProcessMessages();
    {
        SCOPED_TRACE("restarted, cleared");
        ExpectTopMost(again, false);
    }
    again.Close();
}

// Made while the box is ticked, the report is topmost from the start.
TEST_F(ReportTopMostTest, AReportFirstOpenedWhileTickedIsTopmostAtOnce) {
    ShowForm();
    Toggle();
    ASSERT_TRUE(IsTopMost(form.Handle()));
    Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    ExpectTopMost(form, true);
}

}  // namespace
}  // namespace tintframe::testing
