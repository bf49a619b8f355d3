// Locating the browsers from the File menu: the shared open dialog, the
// stored paths and whether their radio buttons can be chosen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main_window_fixture.h"
#include "text/ansi_text.h"
#include "ui/files.h"

namespace tintframe::testing {
namespace {

using namespace std::string_literals;

// Each test drives one browser command of the form through a recorded open dialog, then checks
// what the dialog was given, the path stored and the state of the matching radio button. A table
// entry carries member pointers to those parts of the form, so the same test bodies run for both
// browsers. Locate() installs the dialog's answer before it chooses the command, since the dialog
// asks for it while the command runs.
struct Browser {
    const char* name;
    ui::MenuItem TForm1::*command;
    std::wstring TForm1::*path;
    ui::RadioButton TForm1::*choice;
    // Name and pattern each end in a null and one more closes the list, so the nulls are part of
    // the value and comparisons cover them.
    std::wstring filter;  // as the dialog reads it
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Browser& browser, std::ostream* out) {
    *out << browser.name;
}

class BrowserLocationTest : public MainWindowTest, public ::testing::WithParamInterface<Browser> {
protected:
    // The inherited folder already exists here, as base classes are constructed first.
    BrowserLocationTest() { ui::WriteWholeFile(Executable(), "MZ"); }

    // A browser executable that exists.
    std::wstring Executable() const { return folder.Path() + L"browser.exe"; }
    std::wstring& Path() { return form.*GetParam().path; }
    ui::RadioButton& Choice() { return form.*GetParam().choice; }
    // Runs the command with the dialog answering `answer`; nullopt stands for Cancel. The lambda
    // copies the answer because it stays installed after this returns.
    void Locate(std::optional<std::wstring> answer) {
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
    EXPECT_EQ(run.initialName, L"");
    EXPECT_EQ(Path(), L"");
    EXPECT_FALSE(Choice().Enabled());
}

TEST_P(BrowserLocationTest, CancelStartsOnTheStoredPathAndEnablesTheChoiceWhenItsFileIsThere) {
    Path() = Executable();
    // Disabled first, so that finding it enabled proves the cancelled command did it.
    Choice().SetEnabled(false);
    Locate(std::nullopt);
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    EXPECT_EQ(desktop.dialogs[0].initialName, Executable());
    EXPECT_EQ(Path(), Executable());
    EXPECT_TRUE(Choice().Enabled());
}

TEST_P(BrowserLocationTest, TheChosenNameIsStoredAndTheChoiceFollowsItsFile) {
    // A directory with an .exe name: the path exists, yet must not count as a browser.
    CreateDirectoryW((folder.Path() + L"folder.exe").c_str(), nullptr);
    const struct {
        std::wstring chosen;
        bool available;
    } table[] = {
        {Executable(), true},
        {folder.Path() + L"typed but missing.exe", false},
        {folder.Path() + L"folder.exe", false},
        {folder.Path() + L"brow*.exe", true},
        {folder.Path() + L"nothing*.exe", false},
    };
    // The rows share one form, so each starts from the state the last one left: the fourth must
    // enable a button that the third left disabled.
    for (const auto& row : table) {
        SCOPED_TRACE(::testing::PrintToString(row.chosen));
        Locate(row.chosen);
        EXPECT_EQ(Path(), row.chosen);
        EXPECT_EQ(Choice().Enabled(), row.available);
    }
}

TEST_P(BrowserLocationTest, AMissingExecutableLeavesTheCheckedChoiceCheckedButUnavailable) {
    Locate(Executable());
    Choice().SetChecked(true);
    Locate(folder.Path() + L"gone.exe");
    EXPECT_FALSE(Choice().Enabled());
    EXPECT_TRUE(Choice().Checked());
    EXPECT_FALSE(form.RB_Direct.Checked());
}

TEST_P(BrowserLocationTest, TheImageCommandGetsItsFilterBackButKeepsTheNameAndEntry) {
    // The user opens an image with the second filter entry selected.
    desktop.chosenFilterIndex = 2;
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return folder.Path() + L"a.png"; };
    Choose(form.N3);
    // The later runs pick no entry themselves, so the 2 they show is carried over from the first.
    desktop.chosenFilterIndex = 0;

    Locate(Executable());
    // Locate()'s answer is still installed, but only what this dialog opened with is checked.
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

// The settings file is in the ANSI code page: a browser whose path it cannot
// hold is kept by its short name, which names the same file; one without a
// short name is refused with a word, and the earlier choice stands.
TEST_P(BrowserLocationTest, APathOutsideTheCodePageIsStoredByItsShortName) {
    // Japanese and Korean in one name, with an accented letter in the file's, fit no single legacy
    // ANSI code page.
    const std::wstring inside = folder.Path() + L"ブラウザ 한\\";
    if (!CreateDirectoryW(inside.c_str(), nullptr)) {
        GTEST_SKIP() << "this file system cannot hold the name (Wine under the C locale "
                        "stores names in code page 1252)";
    }
    const std::wstring browser = inside + L"navigateur é.exe";
    ASSERT_TRUE(ui::WriteWholeFile(browser, "MZ"));
    Locate(browser);
    std::string ansi;
    EXPECT_TRUE(ToAnsiExact(Path(), SystemAnsiEncoder(), ansi)) << "storable as it is";
    wchar_t longName[MAX_PATH]{};
    // Expanding the stored path must give back the long one, which shows that both name the same
    // file.
    ASSERT_NE(GetLongPathNameW(Path().c_str(), longName, MAX_PATH), 0u);
    EXPECT_EQ(std::wstring(longName), browser) << "the same file";
    EXPECT_TRUE(Choice().Enabled());
    EXPECT_TRUE(desktop.messages.empty());

    const std::wstring kept = Path();
    // This file is never created, so it has no short name to fall back on.
    Locate(inside + L"없는 파일.exe");
    EXPECT_EQ(Path(), kept);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
    EXPECT_NE(desktop.messages[0].text.find(inside + L"없는 파일.exe"), std::wstring::npos);
}

// The name function supplies the test suffix, which must be unique and hold only letters, digits
// or underscores. The `s` suffix on the filters keeps their embedded nulls; a plain literal would
// end at the first.
INSTANTIATE_TEST_SUITE_P(
    Commands, BrowserLocationTest,
    ::testing::Values(Browser{"InternetExplorer", &TForm1::I1, &TForm1::IEPath, &TForm1::RB_IE,
                              L"InternetExplorer\0*.exe\0\0"s},
                      Browser{"NetscapeNavigator", &TForm1::N8, &TForm1::NNPath, &TForm1::RB_NN,
                              L"NetscapeNavigator\0*.exe\0\0"s}),
    [](const ::testing::TestParamInfo<Browser>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintframe::testing
