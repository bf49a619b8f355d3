// Building and opening the test page from the main window: drops, the open
// and save dialogs, references, failures and every way of opening.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

constexpr char kBody[] = "<P>over the background</P>\r\n";

class CreateTestPageTest : public MainWindowTest {
protected:
    CreateTestPageTest() { form.Memo1.SetAnsiText(kBody); }

    // The one launch of the page in its associated program.
    void ExpectOpenedDirectly(const std::string& pagePath) {
        ASSERT_EQ(desktop.launches.size(), 1u);
        const RecordingDesktop::Launch& launch = desktop.launches[0];
        EXPECT_EQ(launch.owner, form.Handle());
        EXPECT_EQ(launch.verb, "open");
        EXPECT_EQ(launch.file, pagePath);
        EXPECT_FALSE(launch.parameters.has_value());
        EXPECT_FALSE(launch.directory.has_value());
        EXPECT_EQ(launch.show, SW_SHOW);
    }
};

TEST_F(CreateTestPageTest, DroppedFilesBuildThePageForTheFirstOnly) {
    SendMessageW(form.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop(
                     {"C:\\pics\\wall.gif", "C:\\pics\\second.gif", "C:\\pics\\third.gif"})),
                 0);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", kBody));
    ExpectOpenedDirectly(DefaultPagePath());
}

TEST_F(CreateTestPageTest, ALongDroppedNameArrivesWhole) {
    std::string name = "C:\\pics\\";
    while (name.size() < 300) name += "very long folder name\\";
    name += "wall.gif";
    form.WMDropFiles(MakeDrop({name}));
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(name, kBody));
}

TEST_F(CreateTestPageTest, OpenImageCancelledDoesNothing) {
    Choose(form.N3);
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
    EXPECT_TRUE(desktop.launches.empty());
}

TEST_F(CreateTestPageTest, OpenImageRunsTheImageDialogAndBuildsThePageEvenForAMissingFile) {
    const std::string missing = folder.Path() + "not there.png";
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return missing; };
    Choose(form.N3);

    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const RecordingDesktop::DialogRun& run = desktop.dialogs[0];
    EXPECT_FALSE(run.save);
    EXPECT_EQ(run.owner, form.Handle());
    const std::string filter = ui::ToAnsi(
        ui::FromUtf8("画像ファイル(*.bmp;*.gif;*.jpg;*.jpeg;*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png|"
                     "すべてのファイル(*.*)|*.*||"));
    std::string zeros = filter;
    for (char& c : zeros) c = c == '|' ? '\0' : c;
    EXPECT_EQ(run.filter, zeros);
    EXPECT_EQ(run.filterIndex, 1u);
    EXPECT_EQ(run.nameBufferSize, 260u);
    EXPECT_TRUE(run.flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(run.flags & OFN_ENABLESIZING);
    EXPECT_FALSE(run.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) << "any name may be typed";

    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(missing, kBody));
    ExpectOpenedDirectly(DefaultPagePath());

    // The next run starts on the chosen name and on the entry the user left selected.
    desktop.chosenFilterIndex = 2;
    Choose(form.N3);
    desktop.answer = nullptr;
    Choose(form.N3);
    ASSERT_EQ(desktop.dialogs.size(), 3u);
    EXPECT_EQ(desktop.dialogs[1].initialName, missing);
    EXPECT_EQ(desktop.dialogs[2].filterIndex, 2u);
}

TEST_F(CreateTestPageTest, SaveDialogChoosesThePageAndCancelFallsBackToTestHtm) {
    form.Chk_SaveHTML.SetChecked(true);
    const std::string chosen = folder.Path() + "mine.html";
    ui::WriteWholeFile(chosen, "an older page that is longer than the new one will be, by far");
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return chosen; };
    form.CreateTestPage("C:\\pics\\wall.gif");

    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const RecordingDesktop::DialogRun& run = desktop.dialogs[0];
    EXPECT_TRUE(run.save);
    EXPECT_EQ(run.defaultExt, "html");
    EXPECT_EQ(run.filterIndex, 1u);
    EXPECT_EQ(run.nameBufferSize, 260u);
    EXPECT_TRUE(run.flags & OFN_HIDEREADONLY);
    EXPECT_FALSE(run.flags & OFN_OVERWRITEPROMPT) << "an existing page is replaced unasked";
    EXPECT_EQ(run.filter.substr(0, 24), std::string("HTML(*.htm)\0*.htm\0HTML(*", 24));
    EXPECT_EQ(ReadFileBytes(chosen), ExpectedPage("C:\\pics\\wall.gif", kBody));
    ExpectOpenedDirectly(chosen);

    // The dialog offers the last name again; cancelled, the page goes to test.htm.
    desktop.answer = nullptr;
    desktop.launches.clear();
    form.CreateTestPage("C:\\pics\\wall.gif");
    ASSERT_EQ(desktop.dialogs.size(), 2u);
    EXPECT_EQ(desktop.dialogs[1].initialName, chosen);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", kBody));
    ExpectOpenedDirectly(DefaultPagePath());
}

struct ReferenceCase {
    const char* name;
    bool relative;
    std::string image;  // "{}" stands for the page's folder
    std::string reference;
    UINT codePage = 0;  // 0: any
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageReferenceTest : public CreateTestPageTest,
                           public ::testing::WithParamInterface<ReferenceCase> {};

std::string Expand(const std::string& text, const std::string& folder) {
    const std::size_t at = text.find("{}");
    return at == std::string::npos ? text : text.substr(0, at) + folder + text.substr(at + 2);
}

TEST_P(ImageReferenceTest, BodyLineRefersToTheImage) {
    const ReferenceCase& c = GetParam();
    if (c.codePage && GetACP() != c.codePage) GTEST_SKIP() << "meant for code page " << c.codePage;
    form.Chk_Rerative.SetChecked(c.relative);
    const std::string pagePath = folder.Path() + "page.htm";
    form.Chk_SaveHTML.SetChecked(true);
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return pagePath; };
    form.CreateTestPage(Expand(c.image, folder.Path()));
    EXPECT_EQ(ReadFileBytes(pagePath), ExpectedPage(Expand(c.reference, folder.Path()), kBody));
}

INSTANTIATE_TEST_SUITE_P(
    References, ImageReferenceTest,
    ::testing::Values(
        ReferenceCase{"relative below the page", true, "{}img\\wall.gif", "img/wall.gif"},
        ReferenceCase{"relative beside the page", true, "{}wall.gif", "wall.gif"},
        ReferenceCase{"full path keeps backslashes", false, "{}img\\wall.gif", "{}img\\wall.gif"},
        ReferenceCase{"other drive", true, "D:\\pics\\wall.gif", "D:/pics/wall.gif"},
        // 表 is 0x95 0x5C in Shift-JIS: its second byte is no separator.
        ReferenceCase{"trail byte 0x5C", true, "{}\x95\x5C\\wall.gif", "\x95\x5C/wall.gif", 932},
        ReferenceCase{"trail byte 0x5C, full", false, "D:\\\x95\x5C\\wall.gif",
                      "D:\\\x95\x5C\\wall.gif", 932}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST_F(CreateTestPageTest, ShiftJisFolderOfThePageKeepsItsCharacter) {
    if (GetACP() != 932) GTEST_SKIP() << "meant for code page 932";
    // A real folder named 表ソ (both with trail byte 0x5C) holds the page and the image.
    TempFolder japanese("\x95\x5C\x83\x5C");
    form.ExeDir = japanese.Path();
    form.Chk_Rerative.SetChecked(true);
    form.CreateTestPage(japanese.Path() + "img\\wall.gif");
    EXPECT_EQ(ReadFileBytes(japanese.Path() + "test.htm"), ExpectedPage("img/wall.gif", kBody));
    ExpectOpenedDirectly(japanese.Path() + "test.htm");
}

TEST_F(CreateTestPageTest, AnUnwritablePageShowsTheErrorAndOpensNothing) {
    form.Chk_SaveHTML.SetChecked(true);
    CreateDirectoryA((folder.Path() + "a folder").c_str(), nullptr);
    // A folder that is not there, and a name that is taken by a folder.
    for (const char* name : {"no such folder\\page.htm", "a folder"}) {
        SCOPED_TRACE(name);
        desktop.messages.clear();
        desktop.answer = [&](const RecordingDesktop::DialogRun&) { return folder.Path() + name; };
        form.CreateTestPage("C:\\pics\\wall.gif");
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].owner, form.Handle());
        EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("HTML保存に失敗しました"));
        EXPECT_EQ(desktop.messages[0].caption, ui::FromUtf8("エラー"));
        EXPECT_EQ(desktop.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(desktop.launches.empty());
    }
}

// Neither the page nor the settings can be written beside the program (names
// taken by folders, as good as a read-only folder here): each failure is told
// once, the window stays usable in between, and closing still works.
TEST_F(CreateTestPageTest, AProgramFolderThatTakesNoFilesLeavesTheWindowUsable) {
    CreateDirectoryA(DefaultPagePath().c_str(), nullptr);
    CreateDirectoryA(folder.SettingsPath().c_str(), nullptr);
    ShowForm();

    form.WMDropFiles(MakeDrop({"C:\\pics\\wall.gif"}));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("HTML保存に失敗しました"));
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_TRUE(form.IsOpen());

    TempFolder elsewhere;
    const std::string saved = elsewhere.Path() + "page.htm";
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return saved; };
    Click(form.Chk_SaveHTML);
    form.WMDropFiles(MakeDrop({"C:\\pics\\wall.gif"}));
    EXPECT_EQ(ReadFileBytes(saved), ExpectedPage("C:\\pics\\wall.gif", kBody));
    ExpectOpenedDirectly(saved);

    Choose(form.N5);
    EXPECT_FALSE(form.IsOpen());
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[1].text,
              ui::FromAnsi(folder.SettingsPath()) + ui::FromUtf8(" に書き込めません"));
}
TEST_F(CreateTestPageTest, AnEmptyEditorGivesSixLines) {
    form.Memo1.SetAnsiText("");
    form.CreateTestPage("C:\\pics\\wall.gif");
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", ""));
}

enum class Browser { kNone, kMissing, kPresent };

struct OpenWayCase {
    const char* name;
    int radio;  // 0 RB_Direct, 1 RB_IE, 2 RB_NN
    Browser ie;
    Browser nn;
    int launched;  // -1 nothing, 0 the page itself, 1 the IE path, 2 the NN path
};

void PrintTo(const OpenWayCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenWayTest : public CreateTestPageTest, public ::testing::WithParamInterface<OpenWayCase> {
protected:
    std::string BrowserPath(Browser browser, const char* name) {
        if (browser == Browser::kNone) return "";
        const std::string path = folder.Path() + name;
        if (browser == Browser::kPresent) ui::WriteWholeFile(path, "MZ");
        return path;
    }
};

TEST_P(OpenWayTest, OpensWithTheCheckedWay) {
    const OpenWayCase& c = GetParam();
    form.IEPath = BrowserPath(c.ie, "iexplore.exe");
    form.NNPath = BrowserPath(c.nn, "netscape.exe");
    ui::RadioButton* radios[] = {&form.RB_Direct, &form.RB_IE, &form.RB_NN};
    radios[c.radio]->SetChecked(true);
    // A folder with a space in its name, as under "Program Files".
    TempFolder pages("pages with spaces");
    form.ExeDir = pages.Path();
    form.CreateTestPage("C:\\pics\\wall.gif");

    const std::string page = pages.Path() + "test.htm";
    EXPECT_EQ(ReadFileBytes(page), ExpectedPage("C:\\pics\\wall.gif", kBody));
    if (c.launched == -1) {
        EXPECT_TRUE(desktop.launches.empty());
    } else if (c.launched == 0) {
        ExpectOpenedDirectly(page);
    } else {
        ASSERT_EQ(desktop.launches.size(), 1u);
        const RecordingDesktop::Launch& launch = desktop.launches[0];
        EXPECT_EQ(launch.owner, form.Handle());
        EXPECT_EQ(launch.verb, "open");
        EXPECT_EQ(launch.file, c.launched == 1 ? form.IEPath : form.NNPath);
        EXPECT_EQ(launch.parameters, "\"" + page + "\"");
        EXPECT_FALSE(launch.directory.has_value());
        EXPECT_EQ(launch.show, SW_SHOW);
    }
    EXPECT_TRUE(desktop.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OpenWayTest,
    ::testing::Values(OpenWayCase{"associated", 0, Browser::kPresent, Browser::kPresent, 0},
                      OpenWayCase{"IE", 1, Browser::kPresent, Browser::kPresent, 1},
                      OpenWayCase{"NN", 2, Browser::kPresent, Browser::kPresent, 2},
                      OpenWayCase{"IE not set", 1, Browser::kNone, Browser::kPresent, -1},
                      OpenWayCase{"IE deleted", 1, Browser::kMissing, Browser::kPresent, -1},
                      OpenWayCase{"NN not set", 2, Browser::kPresent, Browser::kNone, -1},
                      OpenWayCase{"NN deleted", 2, Browser::kPresent, Browser::kMissing, -1}),
    [](const ::testing::TestParamInfo<OpenWayCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST_F(CreateTestPageTest, AFolderIsNoBrowser) {
    form.IEPath = folder.Path() + "a folder";
    CreateDirectoryA(form.IEPath.c_str(), nullptr);
    form.RB_IE.SetChecked(true);
    form.CreateTestPage("C:\\pics\\wall.gif");
    EXPECT_TRUE(desktop.launches.empty());
}

}  // namespace
}  // namespace tintframe::testing
