// The settings file beside the program, with the system's own profile
// functions: what a start reads and what every close query writes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "ui/files.h"
#include "ui/ini_file.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

// A settings file and the state the window starts in with it; what a row
// leaves out is as on the first run.
struct LoadCase {
    // Also becomes the last part of the test's name through the generator at the end of the suite,
    // so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // An absent value and an empty string are different cases: NoFile passes std::nullopt,
    // EmptyFile passes "" and still expects the same first-run state.
    std::optional<std::string> file;  // no file at all when empty
    bool topMost = true;
    bool saveHtml = false;
    bool relative = false;
    // Expected after loading, which may differ from the number stored. With OpenWay=2 and a
    // non-empty NNPath it is owNN, but with OpenWay=2 and no NNPath it stays owAssociated.
    TOpenWay checked = owAssociated;
    // Follows from the path alone and not from OpenWay: each browser button is enabled exactly in
    // the rows whose path for it is not empty.
    bool ieEnabled = false;
    bool nnEnabled = false;
    std::string iePath = {};
    std::string nnPath = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface is the mix-in for a fixture that already descends from testing::Test.
// TestWithParam would bring in a second Test base.
class SettingsLoadTest : public MainWindowTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // here. The file has to go in through the base constructor because the test body looks at a
    // form that has loaded it.
    SettingsLoadTest() : MainWindowTest(GetParam().file) {}
};

TEST_P(SettingsLoadTest, StartsWithTheStoredState) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(form.Chk_TopMost.Checked(), c.topMost);
    EXPECT_EQ(IsTopMost(form.Handle()), c.topMost) << "the tick's click ran";
    EXPECT_EQ(form.Chk_SaveHTML.Checked(), c.saveHtml);
    EXPECT_EQ(form.Chk_Rerative.Checked(), c.relative);
    EXPECT_EQ(form.OpenWay(), c.checked);
    // OpenWay() and the button are compared separately, so a state in which the reported way and
    // the ticked button disagree fails here.
    EXPECT_EQ(form.RB_Direct.Checked(), c.checked == owAssociated) << "exactly one is checked";
    EXPECT_TRUE(form.RB_Direct.Enabled());
    EXPECT_EQ(form.RB_IE.Enabled(), c.ieEnabled);
    EXPECT_EQ(form.RB_NN.Enabled(), c.nnEnabled);
    // The form keeps its paths as wide text while the rows spell them as the bytes in the file,
    // hence the conversion before comparing.
    EXPECT_EQ(ui::ToAnsi(form.IEPath), c.iePath);
    EXPECT_EQ(ui::ToAnsi(form.NNPath), c.nnPath);
}

// Gives both browsers a path, so a row that adds only an OpenWay line is decided by that number
// and not by a missing path. It carries no section header on purpose: rows put it under
// [Settings], under [Other] or under no section at all.
const std::string kLocated = "IEPath=C:\\ie.exe\r\nNNPath=C:\\nn.exe\r\n";

// Bytes of every value, NUL, CR, LF, "[" and "=" among them, in an order that
// is the same on every run.
std::string Garbage(std::size_t size) {
    // The standard fixes the output of mt19937 for a given seed, so each library yields the same
    // bytes. Masking the low eight bits keeps that, whereas the results of
    // uniform_int_distribution may differ between libraries.
    std::mt19937 random(20261214);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Numbers that cannot be used fall back to the default and are not wrapped. 4294967297 is 2^32 + 1
// and would wrap to 1, which is owIE, yet owAssociated is expected. Likewise -2147483649 would
// wrap to a non-zero number and tick SaveHTML, which must stay off. In VeryLongPath the value has
// 3 + 3000 bytes, of which 3 + 2044 = 2047 come back. A row states only what departs from the
// first-run state, so changing a default in LoadCase changes what many rows expect.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoadTest,
    ::testing::Values(
        LoadCase{.name = "NoFile", .file = std::nullopt}, LoadCase{.name = "EmptyFile", .file = ""},
        LoadCase{.name = "Everything",
                 .file = "[Settings]\r\n" + kLocated +
                         "TopMost=0\r\nSaveHTML=1\r\nRerativePath=1\r\nOpenWay=2\r\n",
                 .topMost = false,
                 .saveHtml = true,
                 .relative = true,
                 .checked = owNN,
                 .ieEnabled = true,
                 .nnEnabled = true,
                 .iePath = "C:\\ie.exe",
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "InternetExplorerWithoutItsPath",
                 .file = "[Settings]\r\nIEPath=\r\nNNPath=C:\\nn.exe\r\nOpenWay=1\r\n",
                 .nnEnabled = true,
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "NavigatorWithoutItsPath",
                 .file = "[Settings]\r\nIEPath=C:\\ie.exe\r\nOpenWay=2\r\n",
                 .ieEnabled = true,
                 .iePath = "C:\\ie.exe"},
        // Only emptiness counts while loading.
        LoadCase{.name = "InternetExplorerWhoseFileIsGone",
                 .file = "[Settings]\r\nIEPath=C:\\gone\\iexplore.exe\r\nOpenWay=1\r\n",
                 .checked = owIE,
                 .ieEnabled = true,
                 .iePath = "C:\\gone\\iexplore.exe"},
        LoadCase{.name = "UnknownWay",
                 .file = "[Settings]\r\n" + kLocated + "OpenWay=7\r\n",
                 .ieEnabled = true,
                 .nnEnabled = true,
                 .iePath = "C:\\ie.exe",
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "HexadecimalMinusOne",
                 .file = "[Settings]\r\n" + kLocated + "OpenWay=$FFFFFFFF\r\n",
                 .ieEnabled = true,
                 .nnEnabled = true,
                 .iePath = "C:\\ie.exe",
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "HexadecimalWay",
                 .file = "[Settings]\r\n" + kLocated + "OpenWay=0x2\r\n",
                 .checked = owNN,
                 .ieEnabled = true,
                 .nnEnabled = true,
                 .iePath = "C:\\ie.exe",
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "PrefixWithoutDigits",
                 .file = "[Settings]\r\n" + kLocated + "OpenWay=0x\r\n",
                 .ieEnabled = true,
                 .nnEnabled = true,
                 .iePath = "C:\\ie.exe",
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "BooleansAsNumbers",
                 .file = "[Settings]\r\nTopMost=0x0\r\nSaveHTML=2\r\nRerativePath=x1\r\n",
                 .topMost = false,
                 .saveHtml = true,
                 .relative = true},
        LoadCase{.name = "BooleansThatAreNoNumbers",
                 .file = "[Settings]\r\nTopMost=yes\r\nSaveHTML=true\r\nRerativePath=-\r\n"},
        LoadCase{.name = "SpacesAroundTheEqualsSign",
                 .file = "[Settings]\r\nTopMost = 0\r\nOpenWay =  1\r\n",
                 .topMost = false},
        LoadCase{.name = "KeysOfAnotherSection",
                 .file = "[Other]\r\n" + kLocated + "TopMost=0\r\nSaveHTML=1\r\nOpenWay=1\r\n"},
        // At most 2,047 bytes of a value come back.
        LoadCase{.name = "VeryLongPath",
                 .file = "[Settings]\r\nIEPath=C:\\" + std::string(3000, 'a') + "\r\n",
                 .ieEnabled = true,
                 .iePath = "C:\\" + std::string(2044, 'a')},
        // Files no version of the program wrote: whatever they hold, the
        // start goes on with the first-run state.
        LoadCase{.name = "BinaryGarbage", .file = Garbage(64 * 1024)},
        LoadCase{.name = "GarbageInTheSection", .file = "[Settings]\r\n" + Garbage(4096)},
        LoadCase{.name = "NumbersPastEveryLimit",
                 .file = "[Settings]\r\n" + kLocated +
                         "TopMost=99999999999999999999\r\nSaveHTML=-2147483649\r\n"
                         "RerativePath=$100000000\r\nOpenWay=4294967297\r\n",
                 .ieEnabled = true,
                 .nnEnabled = true,
                 .iePath = "C:\\ie.exe",
                 .nnPath = "C:\\nn.exe"},
        LoadCase{.name = "AMegabyteLineBeforeTheSection",
                 .file = std::string(1 << 20, 'x') + "\r\n[Settings]\r\nTopMost=0\r\n",
                 .topMost = false},
        LoadCase{.name = "KeysWithoutASection",
                 .file = kLocated + "TopMost=0\r\nSaveHTML=1\r\nRerativePath=1\r\nOpenWay=1\r\n"},
        LoadCase{.name = "LinesWithoutEqualsSigns",
                 .file = "[Settings]\r\nIEPath\r\nTopMost\r\nSaveHTML 1\r\nRerativePath:1\r\n"
                         "OpenWay\r\n"},
        // The first of two equal keys counts, as everywhere in such files.
        LoadCase{.name = "DuplicateKeys",
                 .file = "[Settings]\r\nTopMost=0\r\nTopMost=1\r\nSaveHTML=1\r\nSaveHTML=0\r\n"
                         "NNPath=C:\\nn.exe\r\nNNPath=\r\nOpenWay=2\r\nOpenWay=0\r\n",
                 .topMost = false,
                 .saveHtml = true,
                 .checked = owNN,
                 .nnEnabled = true,
                 .nnPath = "C:\\nn.exe"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

class SettingsSaveTest : public MainWindowTest {
protected:
    // Starts without a settings file, which the "<missing>" check before the first close relies
    // on.
    SettingsSaveTest() = default;
    explicit SettingsSaveTest(std::string_view settings) : MainWindowTest(settings) {}

    // Reads the file afresh on each call and returns its raw bytes, line ends included. When there
    // is no file the result is the text "<missing>".
    std::string WrittenFile() const { return ReadFileBytes(folder.SettingsPath()); }
};

TEST_F(SettingsSaveTest, ChoosingInternetExplorerWritesTheSixKeysInOrder) {
    const std::wstring browser = folder.Path() + L"iexplore.exe";
    ASSERT_TRUE(ui::WriteWholeFile(browser, "MZ"));
    ShowForm();
    // The lambda holds browser by reference, so it must not run after the test body has ended. It
    // has to be set before the dialog is opened.
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return browser; };
    Choose(form.I1);
    Click(form.RB_IE);
    EXPECT_EQ(WrittenFile(), "<missing>") << "nothing is written before the close";

    Choose(form.N5);
    EXPECT_FALSE(form.IsOpen());
    // Compares the whole file byte for byte, so key order, CR LF line ends and the absence of
    // blank lines are all fixed here. OpenWay=1 is the number that loads back as owIE.
    EXPECT_EQ(WrittenFile(), "[Settings]\r\nIEPath=" + ui::ToAnsi(browser) +
                                 "\r\nNNPath=\r\nTopMost=1\r\nSaveHTML=0\r\nRerativePath=0\r\n"
                                 "OpenWay=1\r\n");
    EXPECT_TRUE(desktop.messages.empty());
}

class SettingsKeptBesideOthersTest : public SettingsSaveTest {
protected:
    // OpenWay=0x and TopMost=yes are not numbers, so they load as the defaults and a close must
    // replace them with 0 and 1. The sections on both sides, and the IEPath under [Last], show
    // whether a write strays out of [Settings].
    SettingsKeptBesideOthersTest()
        : SettingsSaveTest(
              "[Other]\r\nKeep=this\r\n[Settings]\r\nOpenWay=0x\r\nExtra=stays\r\nTopMost=yes\r\n"
              "[Last]\r\nIEPath=not ours\r\n") {}
};

TEST_F(SettingsKeptBesideOthersTest, ACloseRewritesAllSixKeysAndLeavesTheRestAlone) {
    // IEPath, NNPath, SaveHTML and RerativePath are absent from [Settings] at this point. They
    // must land after its last key and before [Last], not at the end of the file.
    form.Close();
    EXPECT_FALSE(form.IsOpen());
    // Keys already in the file keep their places; the others follow them.
    EXPECT_EQ(
        NonEmptyLines(WrittenFile()),
        (std::vector<std::string>{"[Other]", "Keep=this", "[Settings]", "OpenWay=0", "Extra=stays",
                                  "TopMost=1", "IEPath=", "NNPath=", "SaveHTML=0", "RerativePath=0",
                                  "[Last]", "IEPath=not ours"}));
}

TEST_F(SettingsSaveTest, AskedBeforeLogOffItWritesAndAgainAtTheNextClose) {
    ShowForm();
    Click(form.Chk_Rerative);
    // A true result tells Windows that the session may end. Another program can still refuse, so
    // the window has to stay open after answering.
    EXPECT_TRUE(SendMessageW(form.Handle(), WM_QUERYENDSESSION, 0, 0));
    EXPECT_TRUE(form.IsOpen());
    // The fallback is an empty string, so a key that was never written cannot pass for "1".
    EXPECT_EQ(ui::IniFile(folder.SettingsPath()).ReadString(L"Settings", L"RerativePath", L""),
              L"1");

    // The log-off was called off; the user carries on and closes.
    Click(form.Chk_TopMost);
    Choose(form.N5);
    EXPECT_FALSE(form.IsOpen());
    // RerativePath=1 comes from the click before the query and TopMost=0 from the one after it.
    // Both are present only if the close writes again instead of relying on the earlier write.
    EXPECT_EQ(NonEmptyLines(WrittenFile()),
              (std::vector<std::string>{"[Settings]", "IEPath=", "NNPath=", "TopMost=0",
                                        "SaveHTML=0", "RerativePath=1", "OpenWay=0"}));
}

// A settings file that cannot be replaced (another program holds it) keeps
// every byte it had; nothing is left beside it.
TEST_F(SettingsKeptBesideOthersTest, AFailedWriteLeavesTheOldFileWhole) {
    // Has to be read before the file is held, since a share mode of 0 would make this read fail
    // too.
    const std::string before = WrittenFile();
    {
        // With a share mode of 0 other attempts to open the file for reading, writing or deleting
        // fail while the handle lives. The inner block ends that hold before the file is read
        // again below.
        const ui::FileHandle held(CreateFileW(folder.SettingsPath().c_str(), GENERIC_READ, 0,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
        ASSERT_TRUE(held.Valid());
        form.Close();
    }
    EXPECT_FALSE(form.IsOpen());
    EXPECT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(WrittenFile(), before);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"tintframe.ini"});
}

// A program folder named with characters outside the code page keeps its
// settings like any other.
TEST(SettingsOutsideTheCodePage, AreReadBackFromAFolderOfAnyName) {
    // A plain TEST, because the folder's name is the point here. The application, folder and
    // desktop are declared before the forms that use them and so outlive them.
    ui::Application app;
    TempFolder program(L"Tintframe 한 é");
    SKIP_UNLESS_MADE(program);
    RecordingDesktop desktop(program.Path() + L"tintframe.exe");
    {
        // The block destroys this form before the second one is built, leaving the file as the
        // only way for the settings to reach it.
        TForm1 form(app, desktop);
        // Both ticks are set against their first-run state, so a second start that failed to find
        // the file would show up as the defaults.
        form.Chk_Rerative.SetChecked(true);
        form.Chk_TopMost.SetChecked(false);
        form.Close();
    }
    EXPECT_EQ(NonEmptyLines(ReadFileBytes(program.Path() + L"tintframe.ini")),
              (std::vector<std::string>{"[Settings]", "IEPath=", "NNPath=", "TopMost=0",
                                        "SaveHTML=0", "RerativePath=1", "OpenWay=0"}));
    TForm1 again(app, desktop);
    EXPECT_TRUE(again.Chk_Rerative.Checked());
    EXPECT_FALSE(again.Chk_TopMost.Checked());
    EXPECT_TRUE(desktop.messages.empty());
}

// Something that keeps the settings file from being written, for as long as
// the handle it gives lives.
struct Blocker {
    const char* name;
    // A plain function pointer, so only lambdas without captures fit. The caller must keep the
    // returned handle for as long as the obstacle is needed.
    ui::FileHandle (*block)(const std::wstring& path);
};

void PrintTo(const Blocker& blocker, std::ostream* out) {
    *out << blocker.name;
}

// Inherits the start without a settings file. The form already exists when the blocker runs, so
// only the write on closing is disturbed, not the load.
class UnwritableSettingsTest : public SettingsSaveTest,
                               public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableSettingsTest, IsReportedAndTheWindowStillCloses) {
    // Kept in a named variable so that it lives to the end of the test. A discarded result would
    // close the handle before the form does.
    const ui::FileHandle held = GetParam().block(folder.SettingsPath());

    form.Close();
    EXPECT_FALSE(form.IsOpen()) << "never trapped in the window";
    // An assertion that stops the test, since the lines below index messages[0].
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, folder.SettingsPath() + ui::FromUtf8(" に書き込めません"));
    EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
    EXPECT_EQ(desktop.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, UnwritableSettingsTest,
    ::testing::Values(Blocker{"HeldOpenByAnotherProgram",
                              [](const std::wstring& path) {
                                  // CREATE_ALWAYS because the test starts with no settings file:
                                  // the call makes an empty one and holds it with no sharing.
                                  return ui::FileHandle(CreateFileW(
                                      path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
                              }},
                      Blocker{"AFolderOfThatName",
                              [](const std::wstring& path) {
                                  // A directory occupies the name by itself, so no handle is
                                  // needed and an empty one is returned. This obstacle stays after
                                  // the handle is gone.
                                  CreateDirectoryW(path.c_str(), nullptr);
                                  return ui::FileHandle();
                              }}),
    [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintframe::testing
