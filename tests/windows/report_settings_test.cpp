// The report's state in tintframe.ini: open or closed and its place, read at
// the start and written at the close, after the six keys of old.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "report_window_fixture.h"
#include "ui/portable/geometry.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

// Where the report is expected once shown.
enum class Expected {
    kAsWritten,    // the place of kPlace
    kBeside,       // at its designed size beside the main window, covering nothing of it
    kInTheCorner,  // the place's size, in the work area's top left corner
    kSmallest,     // the place's corner, at the smallest size it takes
    kTheWorkArea,  // all of it
};

struct RestartCase {
    const char* name;
    std::string keys;  // after [Settings] and TopMost=0
    bool shown;
    Expected expected;
};

void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportRestartTest : public ReportWindowTest,
                          public ::testing::WithParamInterface<RestartCase> {
protected:
    ReportRestartTest() : ReportWindowTest(Settings()) {}
    static std::string Settings() { return "[Settings]\r\nTopMost=0\r\n" + GetParam().keys; }
};

const std::string kPlace =
    "LegibilityLeft=400\r\nLegibilityTop=260\r\nLegibilityWidth=640\r\nLegibilityHeight=400\r\n";
constexpr ui::Bounds kBounds{400, 260, 640, 400};

// At its designed size inside the work area, beside the main window: where
// the screen has room for it right, left or below, covering nothing of it.
void ExpectBeside(const TFrm_report& report, const ui::Bounds& main, const ui::Bounds& work) {
    const ui::Bounds shown = report.NormalBounds();
    EXPECT_EQ(ui::KeptInside(shown, work), shown) << "not inside the work area";
    RECT client{};
    GetClientRect(report.Handle(), &client);
    EXPECT_EQ(client.right, FirstClientWidth(report));
    EXPECT_EQ(client.bottom, ui::ScaleLength(500, report.TextHeight()));
    const bool room = work.left + work.width - (main.left + main.width) >= shown.width ||
                      main.left - work.left >= shown.width ||
                      work.top + work.height - (main.top + main.height) >= shown.height;
    if (room) {
        EXPECT_EQ(ui::OverlapArea(shown, main), 0) << "covers the main window";
    } else {
        EXPECT_LT(ui::OverlapArea(shown, main), 1LL * main.width * main.height)
            << "covers the whole main window";
    }
}

TEST_P(ReportRestartTest, StartsAsTheSettingsSay) {
    const RestartCase& c = GetParam();
    ShowForm();
    EXPECT_EQ(ReportShown(), c.shown);
    EXPECT_EQ(form.N12.Checked(), c.shown);
    if (c.shown) {
        EXPECT_NE(GetActiveWindow(), Report().Handle()) << "the focus stays in the main window";
    }
    // Closed, it comes where it was when opened from the menu.
    if (!c.shown) Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    const ui::Bounds shown = Report().NormalBounds();
    const ui::Bounds work = form.ScreenWorkArea();
    const ui::Size smallest = Report().MinimumSize();
    switch (c.expected) {
        case Expected::kAsWritten: EXPECT_EQ(shown, kBounds); break;
        case Expected::kBeside: ExpectBeside(Report(), form.NormalBounds(), work); break;
        case Expected::kInTheCorner:
            EXPECT_EQ(shown, (ui::Bounds{work.left, work.top, kBounds.width, kBounds.height}));
            break;
        case Expected::kSmallest:
            EXPECT_EQ(shown,
                      (ui::Bounds{kBounds.left, kBounds.top, smallest.width, smallest.height}));
            break;
        case Expected::kTheWorkArea: EXPECT_EQ(shown, work); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReportRestartTest,
    ::testing::Values(
        // Files from before the report read as closed.
        RestartCase{"NoKeys", "", false, Expected::kBeside},
        RestartCase{"Open", "Legibility=1\r\n" + kPlace, true, Expected::kAsWritten},
        RestartCase{"OpenWithoutAPlace", "Legibility=1\r\n", true, Expected::kBeside},
        RestartCase{"ClosedWithAPlace", "Legibility=0\r\n" + kPlace, false, Expected::kAsWritten},
        RestartCase{"NotANumber", "Legibility=yes\r\n" + kPlace, false, Expected::kAsWritten},
        // A place on a screen that is gone, or of no size, is not taken.
        RestartCase{"OffEveryScreen",
                    "Legibility=1\r\nLegibilityLeft=-5000\r\nLegibilityTop=-5000\r\n"
                    "LegibilityWidth=600\r\nLegibilityHeight=250\r\n",
                    true, Expected::kBeside},
        RestartCase{"NoSize",
                    "Legibility=1\r\nLegibilityLeft=400\r\nLegibilityTop=260\r\n"
                    "LegibilityWidth=0\r\nLegibilityHeight=250\r\n",
                    true, Expected::kBeside},
        RestartCase{"HalfAPlace", "Legibility=1\r\nLegibilityLeft=400\r\nLegibilityTop=260\r\n",
                    true, Expected::kBeside},
        // Partly off the screen, its title bar comes back within reach.
        RestartCase{"TitleBarOffTheScreen",
                    "Legibility=1\r\nLegibilityLeft=-300\r\nLegibilityTop=-200\r\n"
                    "LegibilityWidth=640\r\nLegibilityHeight=400\r\n",
                    true, Expected::kInTheCorner},
        // Never so small that it shows nothing, nor larger than the screen.
        RestartCase{"ASliver",
                    "Legibility=1\r\nLegibilityLeft=400\r\nLegibilityTop=260\r\n"
                    "LegibilityWidth=5\r\nLegibilityHeight=5\r\n",
                    true, Expected::kSmallest},
        RestartCase{"LargerThanTheScreen",
                    "Legibility=1\r\nLegibilityLeft=-100\r\nLegibilityTop=10\r\n"
                    "LegibilityWidth=9000\r\nLegibilityHeight=9000\r\n",
                    true, Expected::kTheWorkArea}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// Wherever the main window stands, the report first shows beside it where
// the screen has room: right of it, left of it or below it.
TEST_F(ReportWindowTest, FirstShowsBesideTheMainWindowWhereverItStands) {
    ShowForm();
    const ui::Bounds work = form.ScreenWorkArea();
    const ui::Bounds main = form.NormalBounds();
    const int right = work.left + work.width - main.width;
    const int bottom = work.top + work.height - main.height;
    struct Case {
        const char* name;
        int left, top;
    };
    const Case table[] = {
        {"as designed", main.left, main.top},
        {"against the right edge", right, work.top + 100},
        {"in the bottom right corner", right, bottom},
        {"in the bottom left corner", work.left, bottom},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        TForm1 program(app, desktop);
        program.Show();
        SetWindowPos(program.Handle(), nullptr, c.left, c.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(program.Handle(), WM_COMMAND, MAKEWPARAM(program.N12.Id(), 0), 0);
        ASSERT_TRUE(program.Frm_report);
        ExpectBeside(*program.Frm_report, program.NormalBounds(), work);
    }
}

// At its smallest, as the system asks before the user resizes it, the report
// still shows the summary, five whole rows and the copy button.
TEST_F(ReportWindowTest, AtItsSmallestItShowsTheSummaryFiveRowsAndTheButton) {
    form.Memo1.SetAnsiText(
        "<FONT COLOR=red>r</FONT><FONT COLOR=lime>g</FONT><FONT COLOR=blue>b</FONT>"
        "<FONT COLOR=white>w</FONT><FONT COLOR=yellow>y</FONT><FONT COLOR=gray>g</FONT>k\r\n");
    ShowForm();
    Drop(MakeDrop({MakeHalfAndHalf()}));
    Choose(form.N12);
    ASSERT_TRUE(WaitForCount());
    TFrm_report& report = Report();
    ASSERT_TRUE(WaitForCount());
    ASSERT_GE(report.List_Rows.RowCount(), 6);
    MINMAXINFO limits{};
    SendMessageW(report.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const ui::Size smallest = report.MinimumSize();
    EXPECT_EQ(limits.ptMinTrackSize.x, smallest.width);
    EXPECT_EQ(limits.ptMinTrackSize.y, smallest.height);

    SetWindowPos(report.Handle(), nullptr, 0, 0, smallest.width, smallest.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GE(SendMessageW(report.List_Rows.Handle(), LVM_GETCOUNTPERPAGE, 0, 0), 5);
    RECT client{};
    GetClientRect(report.Handle(), &client);
    const ui::Control* const shown[] = {&report.Lbl_Size, &report.Lbl_Lightest, &report.Btn_Copy};
    for (const ui::Control* control : shown) {
        const ui::Bounds at = BoundsInParent(control->Handle());
        EXPECT_GE(at.left, 0);
        EXPECT_GE(at.top, 0);
        EXPECT_LE(at.left + at.width, client.right) << WindowText(control->Handle());
        EXPECT_LE(at.top + at.height, client.bottom) << WindowText(control->Handle());
    }
}

TEST_F(ReportWindowTest, ItsStateIsWrittenAfterTheSixKeysAndReadAtTheNextStart) {
    ShowForm();
    Choose(form.N12);
    SetWindowPos(Report().Handle(), nullptr, 400, 260, 640, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    Choose(form.N5);
    ASSERT_FALSE(form.IsOpen());
    const std::vector<std::string> six = {"[Settings]", "IEPath=",        "NNPath=",  "TopMost=1",
                                          "SaveHTML=0", "RerativePath=0", "OpenWay=0"};
    std::vector<std::string> expected = six;
    for (const char* line : {"Legibility=1", "LegibilityLeft=400", "LegibilityTop=260",
                             "LegibilityWidth=640", "LegibilityHeight=400"}) {
        expected.push_back(line);
    }
    EXPECT_EQ(NonEmptyLines(ReadFileBytes(folder.SettingsPath())), expected);

    {
        TForm1 again(app, desktop);
        again.Show();
        app.ProcessMessages();
        ASSERT_TRUE(again.Frm_report);
        EXPECT_TRUE(IsWindowVisible(again.Frm_report->Handle()));
        EXPECT_EQ(again.Frm_report->NormalBounds(), kBounds);
        // Closed from its title bar, then the program.
        SendMessageW(again.Frm_report->Handle(), WM_CLOSE, 0, 0);
        again.Close();
    }
    expected[7] = "Legibility=0";
    EXPECT_EQ(NonEmptyLines(ReadFileBytes(folder.SettingsPath())), expected);

    // Not shown in this run, the keys stay as they were.
    {
        TForm1 third(app, desktop);
        third.Show();
        app.ProcessMessages();
        EXPECT_FALSE(third.Frm_report);
        third.Close();
    }
    EXPECT_EQ(NonEmptyLines(ReadFileBytes(folder.SettingsPath())), expected);
}

// The bar between the list and the map, dragged as the mouse does it: the
// list takes what the map gives, both share what the window grows by, and
// the share is written once dragged and read at the next start.
TEST_F(ReportWindowTest, TheBarBetweenListAndMapSharesTheHeightAndIsRemembered) {
    ShowForm();
    Choose(form.N12);
    TFrm_report& report = Report();
    // Sizes as designed, scaled with the font, so they fit the screen at any density.
    const auto scaled = [&](int designed) {
        return ui::ScaleLength(designed, report.TextHeight());
    };
    SetWindowPos(report.Handle(), nullptr, 0, 0, scaled(720), scaled(560),
                 SWP_NOMOVE | SWP_NOZORDER);
    const auto height = [](const ui::Control& control) {
        return BoundsInParent(control.Handle()).height;
    };
    // The buttons and boxes between the list and the bar move with them,
    // all on one line.
    const auto underList = [&] {
        const ui::Bounds list = BoundsInParent(report.List_Rows.Handle());
        const ui::Bounds bar = BoundsInParent(report.Split_Map.Handle());
        const ui::Bounds map = BoundsInParent(report.Chk_Map.Handle());
        for (const ui::Control* control : std::initializer_list<const ui::Control*>{
                 &report.Btn_UseColour, &report.Btn_CopyBacking, &report.Chk_Map,
                 &report.Chk_Marks}) {
            const ui::Bounds at = BoundsInParent(control->Handle());
            EXPECT_GE(at.top, list.top + list.height);
            EXPECT_LE(at.top + at.height, bar.top);
        }
        EXPECT_EQ(BoundsInParent(report.Chk_Marks.Handle()).top, map.top);
    };
    underList();
    const int list = height(report.List_Rows);
    const int map = height(report.Pane_Map);
    const auto clientHeight = [&] {
        RECT client{};
        GetClientRect(report.Handle(), &client);
        return static_cast<int>(client.bottom);
    };
    // A taller window: both grow, not the map alone.
    const int before = clientHeight();
    SetWindowPos(report.Handle(), nullptr, 0, 0, scaled(720), scaled(680),
                 SWP_NOMOVE | SWP_NOZORDER);
    const int grown = clientHeight() - before;
    ASSERT_GT(grown, 0);
    EXPECT_GT(height(report.List_Rows), list + grown / 4);
    EXPECT_GT(height(report.Pane_Map), map + grown / 4);
    EXPECT_NEAR(height(report.List_Rows) + height(report.Pane_Map), list + map + grown, 2);
    underList();

    const ui::Bounds bar = BoundsInParent(report.Split_Map.Handle());
    const int listBefore = height(report.List_Rows);
    const int mapBefore = height(report.Pane_Map);
    const LPARAM grip = MAKELPARAM(bar.width / 2, bar.height / 2);
    SendMessageW(report.Split_Map.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, grip);
    // Down by 40 and by 40 again, as a drag moves in steps, then up by 20.
    for (const int step : {40, 40, -20}) {
        const ui::Bounds now = BoundsInParent(report.Split_Map.Handle());
        const int y = bar.height / 2 + step;
        SendMessageW(report.Split_Map.Handle(), WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(bar.width / 2, y));
        EXPECT_EQ(BoundsInParent(report.Split_Map.Handle()).top, now.top + step);
    }
    SendMessageW(report.Split_Map.Handle(), WM_LBUTTONUP, 0, grip);
    EXPECT_EQ(height(report.List_Rows), listBefore + 60);
    underList();
    EXPECT_EQ(height(report.Pane_Map), mapBefore - 60);
    EXPECT_EQ(BoundsInParent(report.Pane_Map.Handle()).top,
              BoundsInParent(report.Split_Map.Handle()).top +
                  BoundsInParent(report.Split_Map.Handle()).height);
    const int share = report.ListShare();
    RECT size{};
    GetWindowRect(report.Handle(), &size);
    Choose(form.N5);
    const std::vector<std::string> lines = NonEmptyLines(ReadFileBytes(folder.SettingsPath()));
    EXPECT_EQ(lines.back(), "LegibilityListShare=" + std::to_string(share));

    TForm1 again(app, desktop);
    again.Show();
    app.ProcessMessages();
    ASSERT_TRUE(again.Frm_report);
    EXPECT_EQ(again.Frm_report->ListShare(), share);
    SetWindowPos(again.Frm_report->Handle(), nullptr, 0, 0, size.right - size.left,
                 size.bottom - size.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(height(again.Frm_report->List_Rows), listBefore + 60);
    again.Close();
}

}  // namespace
}  // namespace tintframe::testing
