// Locating the browsers from the File menu: the shared open dialog, the
// stored paths and whether their radio buttons can be chosen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main_window_fixture.h"
#include "ui/files.h"

namespace tintframe::testing {
namespace {

using namespace std::string_literals;

struct Browser {
    const char* name;
    ui::MenuItem TForm1::*command;
    std::string TForm1::*path;
    ui::RadioButton TForm1::*choice;
    std::string filter;  // as the dialog reads it
};

void PrintTo(const Browser& browser, std::ostream* out) {
    *out << browser.name;
}

class BrowserLocationTest : public MainWindowTest, public ::testing::WithParamInterface<Browser> {
protected:
    BrowserLocationTest() { ui::WriteWholeFile(Executable(), "MZ"); }

    // A browser executable that exists.
    std::string Executable() const { return folder.Path() + "browser.exe"; }
    std::string& Path() { return form.*GetParam().path; }
    ui::RadioButton& Choice() { return form.*GetParam().choice; }
    void Locate(std::optional<std::string> answer) {
        desktop.answer = [answer](const RecordingDesktop::DialogRun&) { return answer; };
        Choose(form.*GetParam().command);
    }
};

TEST_P(BrowserLocationTest, CancelOnAFreshStartLeavesTheChoiceUnavailable) {
    Locate(std::nullopt);
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const RecordingDesktop::DialogRun& run = desktop.dialogs[0];
    EXPECT_FALSE(run.save);
    EXPECT_EQ(run.owner, form.Handle());
    EXPECT_EQ(run.filter, GetParam().filter);
    EXPECT_EQ(run.initialName, "");
    EXPECT_EQ(Path(), "");
    EXPECT_FALSE(Choice().Enabled());
}

TEST_P(BrowserLocationTest, CancelStartsOnTheStoredPathAndEnablesTheChoiceWhenItsFileIsThere) {
    Path() = Executable();
    Choice().SetEnabled(false);
    Locate(std::nullopt);
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    EXPECT_EQ(desktop.dialogs[0].initialName, Executable());
    EXPECT_EQ(Path(), Executable());
    EXPECT_TRUE(Choice().Enabled());
}

TEST_P(BrowserLocationTest, TheChosenNameIsStoredAndTheChoiceFollowsItsFile) {
    CreateDirectoryA((folder.Path() + "folder.exe").c_str(), nullptr);
    const struct {
        std::string chosen;
        bool available;
    } table[] = {
        {Executable(), true},
        {folder.Path() + "typed but missing.exe", false},
        {folder.Path() + "folder.exe", false},
        {folder.Path() + "brow*.exe", true},
        {folder.Path() + "nothing*.exe", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.chosen);
        Locate(row.chosen);
        EXPECT_EQ(Path(), row.chosen);
        EXPECT_EQ(Choice().Enabled(), row.available);
    }
}

TEST_P(BrowserLocationTest, AMissingExecutableLeavesTheCheckedChoiceCheckedButUnavailable) {
    Locate(Executable());
    Choice().SetChecked(true);
    Locate(folder.Path() + "gone.exe");
    EXPECT_FALSE(Choice().Enabled());
    EXPECT_TRUE(Choice().Checked());
    EXPECT_FALSE(form.RB_Direct.Checked());
}

TEST_P(BrowserLocationTest, TheImageCommandGetsItsFilterBackButKeepsTheNameAndEntry) {
    // The user opens an image with the second filter entry selected.
    desktop.chosenFilterIndex = 2;
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return folder.Path() + "a.png"; };
    Choose(form.N3);
    desktop.chosenFilterIndex = 0;

    Locate(Executable());
    Choose(form.N3);
    ASSERT_EQ(desktop.dialogs.size(), 3u);
    const RecordingDesktop::DialogRun& image = desktop.dialogs[0];
    const RecordingDesktop::DialogRun& browser = desktop.dialogs[1];
    const RecordingDesktop::DialogRun& imageAgain = desktop.dialogs[2];
    EXPECT_EQ(browser.filterIndex, 2u) << "the three commands share the selected entry";
    EXPECT_EQ(imageAgain.filter, image.filter);
    EXPECT_EQ(imageAgain.filterIndex, 2u);
    EXPECT_EQ(imageAgain.initialName, Executable()) << "the dialog's name is not restored";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BrowserLocationTest,
    ::testing::Values(Browser{"InternetExplorer", &TForm1::I1, &TForm1::IEPath, &TForm1::RB_IE,
                              "InternetExplorer\0*.exe\0\0"s},
                      Browser{"NetscapeNavigator", &TForm1::N8, &TForm1::NNPath, &TForm1::RB_NN,
                              "NetscapeNavigator\0*.exe\0\0"s}),
    [](const ::testing::TestParamInfo<Browser>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintframe::testing
