// The report's state in tintframe.ini: open or closed and its place, read at
// the start and written at the close, after the six keys of old.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "report_window_fixture.h"
#include "ui/portable/geometry.h"

namespace tintframe::testing {
namespace {

struct RestartCase {
    const char* name;
    std::string keys;  // after [Settings] and TopMost=0
    bool shown;
    std::optional<ui::Bounds> place;  // none: beside the main window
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
    const ui::Bounds main = form.NormalBounds();
    const ui::Bounds expected =
        c.place ? *c.place
                : ui::KeptInside({main.left + main.width, main.top, shown.width, shown.height},
                                 form.ScreenWorkArea());
    EXPECT_EQ(shown, expected);
}

const std::string kPlace =
    "LegibilityLeft=400\r\nLegibilityTop=260\r\nLegibilityWidth=600\r\nLegibilityHeight=250\r\n";
constexpr ui::Bounds kBounds{400, 260, 600, 250};

INSTANTIATE_TEST_SUITE_P(
    Files, ReportRestartTest,
    ::testing::Values(
        // Files from before the report read as closed.
        RestartCase{"NoKeys", "", false, std::nullopt},
        RestartCase{"Open", "Legibility=1\r\n" + kPlace, true, kBounds},
        RestartCase{"OpenWithoutAPlace", "Legibility=1\r\n", true, std::nullopt},
        RestartCase{"ClosedWithAPlace", "Legibility=0\r\n" + kPlace, false, kBounds},
        RestartCase{"NotANumber", "Legibility=yes\r\n" + kPlace, false, kBounds},
        // A place on a screen that is gone, or of no size, is not taken.
        RestartCase{"OffEveryScreen",
                    "Legibility=1\r\nLegibilityLeft=-5000\r\nLegibilityTop=-5000\r\n"
                    "LegibilityWidth=600\r\nLegibilityHeight=250\r\n",
                    true, std::nullopt},
        RestartCase{"NoSize",
                    "Legibility=1\r\nLegibilityLeft=400\r\nLegibilityTop=260\r\n"
                    "LegibilityWidth=0\r\nLegibilityHeight=250\r\n",
                    true, std::nullopt},
        RestartCase{"HalfAPlace", "Legibility=1\r\nLegibilityLeft=400\r\nLegibilityTop=260\r\n",
                    true, std::nullopt}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

TEST_F(ReportWindowTest, ItsStateIsWrittenAfterTheSixKeysAndReadAtTheNextStart) {
    ShowForm();
    Choose(form.N12);
    SetWindowPos(Report().Handle(), nullptr, 400, 260, 600, 250, SWP_NOZORDER | SWP_NOACTIVATE);
    Choose(form.N5);
    ASSERT_FALSE(form.IsOpen());
    const std::vector<std::string> six = {"[Settings]", "IEPath=",        "NNPath=",  "TopMost=1",
                                          "SaveHTML=0", "RerativePath=0", "OpenWay=0"};
    std::vector<std::string> expected = six;
    for (const char* line : {"Legibility=1", "LegibilityLeft=400", "LegibilityTop=260",
                             "LegibilityWidth=600", "LegibilityHeight=250"}) {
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

}  // namespace
}  // namespace tintframe::testing
