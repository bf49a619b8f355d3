// Building and opening the test page from the main window: drops, the open
// and save dialogs, references, failures and every way of opening.
#include <gtest/gtest.h>

#include <cderr.h>

#include <cstdlib>
#include <utility>

#include "main_window_fixture.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

constexpr char kBody[] = "<P>over the background</P>\r\n";

class CreateTestPageTest : public MainWindowTest {
protected:
    CreateTestPageTest() { form.Memo1.SetAnsiText(kBody); }

    // The one launch: `file` opened by the shell, with `parameters` when
    // it is a browser given the page, without when it is the page itself.
    void ExpectLaunch(const std::wstring& file, const std::optional<std::wstring>& parameters) {
        ASSERT_EQ(desktop.launches.size(), 1u);
        const RecordingDesktop::Launch& launch = desktop.launches[0];
        EXPECT_EQ(launch.owner, form.Handle());
        EXPECT_EQ(launch.verb, L"open");
        EXPECT_EQ(launch.file, file);
        EXPECT_EQ(launch.parameters, parameters);
        EXPECT_FALSE(launch.directory.has_value());
        EXPECT_EQ(launch.show, SW_SHOW);
    }
};

TEST_F(CreateTestPageTest, DroppedFilesBuildThePageForTheFirstOnly) {
    const std::wstring wall = MakeImage(L"pics\\wall.gif");
    Drop(MakeDrop({wall, MakeImage(L"pics\\second.gif"), MakeImage(L"pics\\third.gif")}));
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(wall), kBody));
    ExpectLaunch(DefaultPagePath(), std::nullopt);
}

TEST_F(CreateTestPageTest, ALongDroppedNameArrivesWhole) {
    std::wstring relative;
    while (folder.Path().size() + relative.size() < 300) relative += L"very long folder name\\";
    const std::wstring name = MakeImage(relative + L"wall.gif");
    ASSERT_GT(name.size(), 300u);
    Drop(MakeDrop({name}));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(name), kBody));
}

// An older shell's drop holds ANSI names; the system widens them for us.
TEST_F(CreateTestPageTest, AnAnsiDropArrivesAsTheSameName) {
    const std::wstring wall = MakeImage(L"wall.gif");
    Drop(MakeAnsiDrop({ui::ToAnsi(wall)}));
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(wall), kBody));
}

// A folder, or a name whose file has gone, is no image: the user is told
// which, no page is written, and the window goes on.
TEST_F(CreateTestPageTest, ADroppedFolderOrMissingFileWritesNoPage) {
    MakeImage(L"pics\\wall.gif");
    const char* const folderLine = "使用できる画像ファイルではありません。";
    const char* const missingLine = "画像ファイルが見つかりません。";
    const std::pair<std::wstring, const char*> table[] = {
        {folder.Path() + L"pics", folderLine},
        {folder.Path() + L"pics\\", folderLine},
        {folder.Path() + L"pics\\gone.gif", missingLine},
        {folder.Path() + L"gone\\wall.gif", missingLine},  // its folder gone too
    };
    for (const auto& [name, line] : table) {
        SCOPED_TRACE(::testing::PrintToString(name));
        desktop.messages.clear();
        Drop(MakeDrop({name}));
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, name + L"\n" + ui::FromUtf8(line));
        EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
    }
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_TRUE(form.IsOpen());
}

TEST_F(CreateTestPageTest, ADropWithAnEmptyFirstNameDoesNothing) {
    for (const std::vector<std::wstring>& names :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L""}}) {
        Drop(MakeDrop(names));
    }
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(CreateTestPageTest, OpenImageCancelledDoesNothing) {
    Choose(form.N3);
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
    EXPECT_TRUE(desktop.launches.empty());
}

TEST_F(CreateTestPageTest, OpenImageRunsTheImageDialogAndBuildsThePageEvenForAMissingFile) {
    const std::wstring missing = folder.Path() + L"not there.png";
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return missing; };
    Choose(form.N3);

    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const RecordingDesktop::DialogRun& run = desktop.dialogs[0];
    EXPECT_FALSE(run.save);
    EXPECT_EQ(run.owner, form.Handle());
    const std::string images =
        "*.apng;*.avif;*.bmp;*.cur;*.dib;*.gif;*.ico;*.jfif;*.jpe;*.jpeg;*.jpg;*.pjp;*.pjpeg;"
        "*.png;*.svg;*.svgz;*.webp";
    const std::wstring filter =
        ui::FromUtf8("画像ファイル(" + images + ")|" + images + "|すべてのファイル(*.*)|*.*||");
    std::wstring zeros = filter;
    for (wchar_t& c : zeros) c = c == L'|' ? L'\0' : c;
    EXPECT_EQ(run.filter, zeros);
    EXPECT_EQ(run.filterIndex, 1u);
    EXPECT_EQ(run.nameBufferSize, 260u);
    EXPECT_TRUE(run.flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(run.flags & OFN_ENABLESIZING);
    EXPECT_FALSE(run.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) << "any name may be typed";

    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(missing), kBody));
    ExpectLaunch(DefaultPagePath(), std::nullopt);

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
    const std::wstring chosen = folder.Path() + L"mine.html";
    ui::WriteWholeFile(chosen, "an older page that is longer than the new one will be, by far");
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return chosen; };
    form.CreateTestPage(L"C:\\pics\\wall.gif");

    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const RecordingDesktop::DialogRun& run = desktop.dialogs[0];
    EXPECT_TRUE(run.save);
    EXPECT_EQ(run.defaultExt, L"html");
    EXPECT_EQ(run.filterIndex, 1u);
    EXPECT_EQ(run.nameBufferSize, 260u);
    EXPECT_TRUE(run.flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(run.flags & OFN_OVERWRITEPROMPT) << "the system asks before replacing a file";
    EXPECT_EQ(run.filter.substr(0, 24), std::wstring(L"HTML(*.htm)\0*.htm\0HTML(*", 24));
    EXPECT_EQ(ReadFileBytes(chosen), ExpectedPage("C:\\pics\\wall.gif", kBody));
    ExpectLaunch(chosen, std::nullopt);

    // The dialog offers the last name again; cancelled, the page goes to test.htm.
    desktop.answer = nullptr;
    desktop.launches.clear();
    form.CreateTestPage(L"C:\\pics\\wall.gif");
    ASSERT_EQ(desktop.dialogs.size(), 2u);
    EXPECT_EQ(desktop.dialogs[1].initialName, chosen);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", kBody));
    ExpectLaunch(DefaultPagePath(), std::nullopt);
}

struct ReferenceCase {
    const char* name;
    bool relative;
    std::wstring image;                 // "{}" stands for a fresh temporary folder
    std::string reference;              // the same, as the page's bytes
    std::string in1252 = {};            // where code page 1252 gives other bytes; empty: the same
    UINT codePage = 0;                  // 0: any
    std::wstring page = L"{}page.htm";  // where the user saves the page
    std::wstring program = L"{}";       // the program's folder
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageReferenceTest : public CreateTestPageTest,
                           public ::testing::WithParamInterface<ReferenceCase> {};

std::wstring Expand(const std::wstring& text, const std::wstring& folder) {
    const std::size_t at = text.find(L"{}");
    return at == std::wstring::npos ? text : text.substr(0, at) + folder + text.substr(at + 2);
}
std::string Expand(const std::string& text, const std::string& folder) {
    const std::size_t at = text.find("{}");
    return at == std::string::npos ? text : text.substr(0, at) + folder + text.substr(at + 2);
}

TEST_P(ImageReferenceTest, BodyLineRefersToTheImage) {
    const ReferenceCase& c = GetParam();
    if (c.codePage && GetACP() != c.codePage) GTEST_SKIP() << "meant for code page " << c.codePage;
    form.Chk_Rerative.SetChecked(c.relative);
    form.ExeDir = Expand(c.program, folder.Path());
    const std::wstring pagePath = Expand(c.page, folder.Path());
    MakeFoldersFor(pagePath);
    form.Chk_SaveHTML.SetChecked(true);
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return pagePath; };
    form.CreateTestPage(Expand(c.image, folder.Path()));
    const std::string& reference = GetACP() == 1252 && !c.in1252.empty() ? c.in1252 : c.reference;
    EXPECT_EQ(ReadFileBytes(pagePath), ExpectedPage(Expand(reference, folder.AnsiPath()), kBody));
}

INSTANTIATE_TEST_SUITE_P(
    References, ImageReferenceTest,
    ::testing::Values(
        ReferenceCase{"RelativeBelowThePage", true, L"{}img\\wall.gif", "img/wall.gif"},
        ReferenceCase{"RelativeBesideThePage", true, L"{}wall.gif", "wall.gif"},
        ReferenceCase{"FullPathKeepsBackslashes", false, L"{}img\\wall.gif", "{}img\\wall.gif"},
        ReferenceCase{"OtherDrive", true, L"D:\\pics\\wall.gif", "D:/pics/wall.gif"},
        // Saved elsewhere than beside the program, the page refers from its own folder.
        ReferenceCase{.name = "PageInAFolderBesideTheImages",
                      .relative = true,
                      .image = L"{}img\\wall.gif",
                      .reference = "../img/wall.gif",
                      .page = L"{}pages\\page.htm"},
        ReferenceCase{.name = "ImageBesideAPageInAFolder",
                      .relative = true,
                      .image = L"{}pages\\wall.gif",
                      .reference = "wall.gif",
                      .page = L"{}pages\\page.htm"},
        ReferenceCase{.name = "PageInAFolderBesideTheProgramsFolder",
                      .relative = true,
                      .image = L"{}site\\img\\wall.gif",
                      .reference = "img/wall.gif",
                      .page = L"{}site\\page.htm",
                      .program = L"{}program\\"},
        ReferenceCase{.name = "PageThreeFoldersDeeperThanTheImage",
                      .relative = true,
                      .image = L"{}img\\wall.gif",
                      .reference = "../../../img/wall.gif",
                      .page = L"{}site\\pages\\old\\page.htm"},
        ReferenceCase{.name = "ProgramOnAnotherDrive",
                      .relative = true,
                      .image = L"{}site\\img\\wall.gif",
                      .reference = "img/wall.gif",
                      .page = L"{}site\\page.htm",
                      .program = L"D:\\Tintframe\\"},
        // 表 is 0x95 0x5C in Shift-JIS: its second byte is no separator.
        ReferenceCase{"TrailByte5C", true, L"{}表\\wall.gif", "\x95\x5C/wall.gif", "", 932},
        ReferenceCase{"TrailByte5CFull", false, L"D:\\表\\wall.gif", "D:\\\x95\x5C\\wall.gif", "",
                      932},
        // A browser reads "#" as the start of a fragment and "%41" as "A".
        ReferenceCase{"HashAndPercentRelative", true, L"{}#1\\%41.gif", "%231/%2541.gif"},
        ReferenceCase{"HashAndPercentFull", false, L"D:\\#1\\%41.gif", "D:\\%231\\%2541.gif"},
        // What the code page lacks goes as UTF-8, which browsers resolve to the file.
        ReferenceCase{"OutsideTheCodePageRelative", true, L"{}café\\한.gif",
                      "caf%C3%A9/%ED%95%9C.gif", "caf\xE9/%ED%95%9C.gif"},
        ReferenceCase{"OutsideTheCodePageFull", false, L"D:\\😀 €.png",
                      "D:\\%F0%9F%98%80 %E2%82%AC.png", "D:\\%F0%9F%98%80 \x80.png"}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

TEST_F(CreateTestPageTest, ShiftJisFolderOfThePageKeepsItsCharacter) {
    if (GetACP() != 932) GTEST_SKIP() << "meant for code page 932";
    // A real folder named 表ソ (both with trail byte 0x5C) holds the page and the image.
    TempFolder japanese(L"表ソ");
    form.ExeDir = japanese.Path();
    form.Chk_Rerative.SetChecked(true);
    form.CreateTestPage(japanese.Path() + L"img\\wall.gif");
    EXPECT_EQ(ReadFileBytes(japanese.Path() + L"test.htm"), ExpectedPage("img/wall.gif", kBody));
    ExpectLaunch(japanese.Path() + L"test.htm", std::nullopt);
}

// A program folder whose name no ANSI code page holds whole: the page goes
// there all the same, and its reference to an image beside it is right.
TEST_F(CreateTestPageTest, AProgramFolderOutsideTheCodePageWorks) {
    TempFolder program(L"Tintframe 한 é");
    SKIP_UNLESS_MADE(program);
    RecordingDesktop there(program.Path() + L"tintframe.exe");
    TForm1 moved(app, there);
    EXPECT_EQ(moved.ExeDir, program.Path());
    moved.Memo1.SetAnsiText(kBody);
    moved.Chk_Rerative.SetChecked(true);
    moved.CreateTestPage(program.Path() + L"img\\wall.gif");
    EXPECT_EQ(ReadFileBytes(program.Path() + L"test.htm"), ExpectedPage("img/wall.gif", kBody));
    ASSERT_EQ(there.launches.size(), 1u);
    EXPECT_EQ(there.launches[0].file, program.Path() + L"test.htm");
}

struct EditorTextCase {
    const char* name;
    std::wstring typed;
    std::string in932;
    std::string in1252;
};

// What the user typed reaches the page: as the code page's bytes where it has
// them, else as character references, never as "?" or a look-alike.
TEST_F(CreateTestPageTest, EditorTextOutsideTheCodePageBecomesCharacterReferences) {
    const std::vector<EditorTextCase> cases = {
        {"ascii", L"<P>plain</P>", "<P>plain</P>", "<P>plain</P>"},
        {"japanese", L"<P>表ソ　全角</P>", "<P>\x95\x5C\x83\x5C\x81\x40\x91\x53\x8A\x70</P>",
         "<P>&#34920;&#12477;&#12288;&#20840;&#35282;</P>"},
        {"others", L"€é한😀", "&#8364;&#233;&#54620;&#128512;", "\x80\xE9&#54620;&#128512;"},
        {"no_best_fit", L"¥Ａ", "&#165;\x82\x60", "\xA5&#65313;"},
    };
    for (const EditorTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextW(form.Memo1.Handle(), (c.typed + L"\r\n").c_str());
        form.CreateTestPage(L"C:\\pics\\wall.gif");
        const std::string& body = GetACP() == 932 ? c.in932 : c.in1252;
        EXPECT_EQ(ReadFileBytes(DefaultPagePath()),
                  ExpectedPage("C:\\pics\\wall.gif", body + "\r\n"));
    }
}

TEST_F(CreateTestPageTest, AnUnwritablePageShowsTheErrorAndOpensNothing) {
    form.Chk_SaveHTML.SetChecked(true);
    CreateDirectoryW((folder.Path() + L"a folder").c_str(), nullptr);
    // A folder that is not there, and a name that is taken by a folder.
    for (const wchar_t* name : {L"no such folder\\page.htm", L"a folder"}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(name)));
        desktop.messages.clear();
        desktop.answer = [&](const RecordingDesktop::DialogRun&) { return folder.Path() + name; };
        form.CreateTestPage(L"C:\\pics\\wall.gif");
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].owner, form.Handle());
        EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("HTML保存に失敗しました"));
        EXPECT_EQ(desktop.messages[0].caption, ui::FromUtf8("エラー"));
        EXPECT_EQ(desktop.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(desktop.launches.empty());
    }
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"a folder"})
        << "no half-written file is left behind";
}

// A page that cannot be replaced (another program holds it open) stays as it
// was, whole: the new page is written beside it and only then moved over it.
TEST_F(CreateTestPageTest, AFailedWriteLeavesTheOldPageWhole) {
    const std::string old = "<HTML>the user's own page</HTML>\r\n";
    ASSERT_TRUE(ui::WriteWholeFile(DefaultPagePath(), old));
    {
        const ui::FileHandle held(CreateFileW(DefaultPagePath().c_str(), GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held.Valid());
        form.CreateTestPage(L"C:\\pics\\wall.gif");
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("HTML保存に失敗しました"));
        EXPECT_TRUE(desktop.launches.empty());
    }
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), old);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"test.htm"});

    form.CreateTestPage(L"C:\\pics\\wall.gif");
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", kBody));
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"test.htm"});
}

// The disk fills up half-way through the page: the user's earlier page is
// still there, whole, and no part-written file is left behind.
TEST_F(CreateTestPageTest, ADiskThatFillsUpLeavesTheOldPageWhole) {
    const char* small = std::getenv("TINTFRAME_SMALL_DISK");
    if (!small) GTEST_SKIP() << "run through CTest, which provides the small disk";
    std::wstring disk = ui::FromUtf8(small);
    for (wchar_t& c : disk) c = c == L'/' ? L'\\' : c;
    disk += L"\\";
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(disk.c_str(), nullptr, &total, nullptr) ||
        total.QuadPart > 1024 * 1024) {
        GTEST_SKIP() << "no small disk could be mounted here (it takes root)";
    }
    TempFolder::RemoveContents(disk);
    const std::string old = "<HTML>the user's own page</HTML>\r\n";
    ASSERT_TRUE(ui::WriteWholeFile(disk + L"test.htm", old));
    form.ExeDir = disk;
    form.Memo1.SetAnsiText(std::string(total.QuadPart, 'x') + "\r\n");
    form.CreateTestPage(L"C:\\pics\\wall.gif");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("HTML保存に失敗しました"));
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_EQ(ReadFileBytes(disk + L"test.htm"), old);
    EXPECT_EQ(FilesIn(disk), std::vector<std::wstring>{L"test.htm"});
    TempFolder::RemoveContents(disk);
}

// Neither the page nor the settings can be written beside the program (names
// taken by folders, as good as a read-only folder here): each failure is told
// once, the window stays usable in between, and closing still works.
TEST_F(CreateTestPageTest, AProgramFolderThatTakesNoFilesLeavesTheWindowUsable) {
    CreateDirectoryW(DefaultPagePath().c_str(), nullptr);
    CreateDirectoryW(folder.SettingsPath().c_str(), nullptr);
    ShowForm();

    const std::wstring wall = MakeImage(L"wall.gif");
    Drop(MakeDrop({wall}));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("HTML保存に失敗しました"));
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_TRUE(form.IsOpen());

    TempFolder elsewhere;
    const std::wstring saved = elsewhere.Path() + L"page.htm";
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return saved; };
    Click(form.Chk_SaveHTML);
    Drop(MakeDrop({wall}));
    EXPECT_EQ(ReadFileBytes(saved), ExpectedPage(ui::ToAnsi(wall), kBody));
    ExpectLaunch(saved, std::nullopt);

    Choose(form.N5);
    EXPECT_FALSE(form.IsOpen());
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[1].text, folder.SettingsPath() + ui::FromUtf8(" に書き込めません"));
}

TEST_F(CreateTestPageTest, AnEmptyEditorGivesSixLines) {
    form.Memo1.SetAnsiText("");
    form.CreateTestPage(L"C:\\pics\\wall.gif");
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", ""));
}

struct DialogFailureCase {
    const char* name;
    DWORD error;
    const char* reason;
};

// A dialog that fails is no cancel: the user reads why, and nothing is written.
TEST_F(CreateTestPageTest, AFailedDialogSaysWhyAndDoesNothing) {
    const std::vector<DialogFailureCase> cases = {
        {"buffer", FNERR_BUFFERTOOSMALL, "ファイル名が長すぎます。"},
        {"memory", CDERR_MEMALLOCFAILURE, "メモリが足りません。"},
        {"other", CDERR_DIALOGFAILURE, "エラー番号 0xFFFF"},
    };
    for (const DialogFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.messages.clear();
        desktop.dialogError = c.error;
        desktop.failingRuns = 1;
        Choose(form.N3);
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(
            desktop.messages[0].text,
            ui::FromUtf8("ファイルダイアログを開けませんでした。\n") + ui::FromUtf8(c.reason));
        EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
        EXPECT_EQ(desktop.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
    EXPECT_TRUE(desktop.launches.empty());

    // A chosen name longer than the dialog's room is told, not dropped.
    desktop.messages.clear();
    desktop.answer = [](const RecordingDesktop::DialogRun&) {
        return L"C:\\" + std::wstring(300, L'a') + L".gif";
    };
    Choose(form.N3);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find(ui::FromUtf8("ファイル名が長すぎます。")),
              std::wstring::npos);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
}

// A stored name the dialog will not start on: it opens on that name's folder instead.
TEST_F(CreateTestPageTest, ARefusedStartNameOpensTheDialogOnItsFolder) {
    form.OpenDialog1.FileName = L"C:\\pics\\bad<name>.gif";
    desktop.dialogError = FNERR_INVALIDFILENAME;
    desktop.failingRuns = 1;
    desktop.answer = [](const RecordingDesktop::DialogRun&) { return L"C:\\pics\\wall.gif"; };
    Choose(form.N3);
    ASSERT_EQ(desktop.dialogs.size(), 2u);
    EXPECT_EQ(desktop.dialogs[0].initialName, L"C:\\pics\\bad<name>.gif");
    EXPECT_EQ(desktop.dialogs[1].initialName, L"");
    EXPECT_EQ(desktop.dialogs[1].initialFolder, L"C:\\pics\\");
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", kBody));
}

// While the save dialog is open, a second drop starts nothing: no second
// dialog, no page; the first goes on to its end as the user chose.
TEST_F(CreateTestPageTest, ADropDuringTheSaveDialogStartsNothing) {
    form.Chk_SaveHTML.SetChecked(true);
    const std::wstring wall = MakeImage(L"wall.gif");
    const std::wstring other = MakeImage(L"other.gif");
    const std::wstring chosen = folder.Path() + L"chosen.htm";
    desktop.answer = [&](const RecordingDesktop::DialogRun&) -> std::optional<std::wstring> {
        Drop(MakeDrop({other}));
        return chosen;
    };
    Drop(MakeDrop({wall}));
    EXPECT_EQ(desktop.dialogs.size(), 1u);
    EXPECT_EQ(ReadFileBytes(chosen), ExpectedPage(ui::ToAnsi(wall), kBody));
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
    EXPECT_EQ(desktop.launches.size(), 1u);
    EXPECT_TRUE(desktop.messages.empty());
}

// A close request while the save dialog is open (the task bar's "close
// window") does not close the program under the dialog: the page is written
// as chosen, with the editor's text and the relative reference, and the
// window closes when asked again.
TEST_F(CreateTestPageTest, ACloseDuringTheSaveDialogWaitsForIt) {
    ShowForm();
    form.Chk_SaveHTML.SetChecked(true);
    form.Chk_Rerative.SetChecked(true);
    const std::wstring wall = MakeImage(L"img\\wall.gif");
    bool openDuringDialog = false;
    desktop.answer = [&](const RecordingDesktop::DialogRun&) -> std::optional<std::wstring> {
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
        openDuringDialog = form.IsOpen();
        return DefaultPagePath();
    };
    Drop(MakeDrop({wall}));
    EXPECT_TRUE(openDuringDialog);
    EXPECT_TRUE(form.IsOpen());
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("img/wall.gif", kBody));
    EXPECT_EQ(ReadFileBytes(folder.SettingsPath()), "<missing>") << "no settings written yet";
    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.IsOpen());
    EXPECT_NE(ReadFileBytes(folder.SettingsPath()).find("RerativePath=1"), std::string::npos);
}

enum class Browser { kNone, kMissing, kPresent };
// What the shell is asked to open: nothing (the user is told why), the page
// itself, or the set browser with the page.
enum class Opened { kNothing, kThePage, kIE, kNN };

struct OpenWayCase {
    const char* name;
    TOpenWay way;
    Browser ie;
    Browser nn;
    Opened opened;
};

void PrintTo(const OpenWayCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenWayTest : public CreateTestPageTest, public ::testing::WithParamInterface<OpenWayCase> {
protected:
    std::wstring BrowserPath(Browser browser, const wchar_t* name) {
        if (browser == Browser::kNone) return L"";
        const std::wstring path = folder.Path() + name;
        if (browser == Browser::kPresent) ui::WriteWholeFile(path, "MZ");
        return path;
    }
};

TEST_P(OpenWayTest, OpensWithTheCheckedWay) {
    const OpenWayCase& c = GetParam();
    form.IEPath = BrowserPath(c.ie, L"iexplore.exe");
    form.NNPath = BrowserPath(c.nn, L"netscape.exe");
    ui::RadioButton* radios[] = {&form.RB_Direct, &form.RB_IE, &form.RB_NN};
    radios[c.way]->SetChecked(true);
    // A folder with a space in its name, as under "Program Files".
    TempFolder pages(L"pages with spaces");
    form.ExeDir = pages.Path();
    form.CreateTestPage(L"C:\\pics\\wall.gif");

    const std::wstring page = pages.Path() + L"test.htm";
    EXPECT_EQ(ReadFileBytes(page), ExpectedPage("C:\\pics\\wall.gif", kBody));
    if (c.opened == Opened::kNothing) {
        EXPECT_TRUE(desktop.launches.empty());
        const std::wstring& browser = c.way == owIE ? form.IEPath : form.NNPath;
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text,
                  page + L" を " + browser +
                      ui::FromUtf8(" で開けませんでした。\nファイルが見つかりません。"));
        EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
        return;
    }
    if (c.opened == Opened::kThePage) {
        ExpectLaunch(page, std::nullopt);
    } else {
        ExpectLaunch(c.opened == Opened::kIE ? form.IEPath : form.NNPath, L"\"" + page + L"\"");
    }
    EXPECT_TRUE(desktop.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OpenWayTest,
    ::testing::Values(
        OpenWayCase{"Associated", owAssociated, Browser::kPresent, Browser::kPresent,
                    Opened::kThePage},
        OpenWayCase{"IE", owIE, Browser::kPresent, Browser::kPresent, Opened::kIE},
        OpenWayCase{"NN", owNN, Browser::kPresent, Browser::kPresent, Opened::kNN},
        OpenWayCase{"IENotSet", owIE, Browser::kNone, Browser::kPresent, Opened::kNothing},
        OpenWayCase{"IEDeleted", owIE, Browser::kMissing, Browser::kPresent, Opened::kNothing},
        OpenWayCase{"NNNotSet", owNN, Browser::kPresent, Browser::kNone, Opened::kNothing},
        OpenWayCase{"NNDeleted", owNN, Browser::kPresent, Browser::kMissing, Opened::kNothing}),
    [](const ::testing::TestParamInfo<OpenWayCase>& info) { return info.param.name; });

struct LaunchFailureCase {
    INT_PTR result;
    const char* reason;
};

// The shell's refusal is told with the page's path; the page stays written.
TEST_F(CreateTestPageTest, AShellThatCannotOpenThePageSaysWhy) {
    const std::vector<LaunchFailureCase> cases = {
        {SE_ERR_FNF, "ファイルが見つかりません。"},
        {SE_ERR_PNF, "ファイルが見つかりません。"},
        {SE_ERR_ACCESSDENIED, "アクセスが拒否されました。"},
        {SE_ERR_NOASSOC, "この種類のファイルを開くプログラムが関連付けられていません。"},
        {SE_ERR_ASSOCINCOMPLETE, "この種類のファイルを開くプログラムが関連付けられていません。"},
        {0, "メモリが足りません。"},
        {SE_ERR_DDEFAIL, "エラー番号 29"},
    };
    for (const LaunchFailureCase& c : cases) {
        SCOPED_TRACE(c.result);
        desktop.messages.clear();
        desktop.launchResult = c.result;
        form.CreateTestPage(L"C:\\pics\\wall.gif");
        EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage("C:\\pics\\wall.gif", kBody));
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(
            desktop.messages[0].text,
            DefaultPagePath() + ui::FromUtf8(" を開けませんでした。\n") + ui::FromUtf8(c.reason));
        EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
        EXPECT_EQ(desktop.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
}

TEST_F(CreateTestPageTest, AFolderIsNoBrowser) {
    form.IEPath = folder.Path() + L"a folder";
    CreateDirectoryW(form.IEPath.c_str(), nullptr);
    form.RB_IE.SetChecked(true);
    form.CreateTestPage(L"C:\\pics\\wall.gif");
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_EQ(desktop.messages.size(), 1u);
}

}  // namespace
}  // namespace tintframe::testing
