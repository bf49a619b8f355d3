// The legibility report's map and suggestions: where the chosen row's colour
// fails over the image at any size of the pane, how a suggestion would read
// when pointed at, the editor's caret to where a colour is set, the
// suggested colour written in one undoable edit, the backing copied, and the
// image's plane held only while the map shows.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "legibility/colour/blend.h"
#include "legibility/measure/colour_suggestion.h"
#include "legibility/measure/map_picture.h"
#include "legibility/measure/report_text.h"
#include "pixels.h"
#include "report_window_fixture.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

std::wstring W(std::string_view utf8) {
    return ui::FromUtf8(utf8);
}

constexpr Rgb kMagenta{255, 0, 255};  // the hatch over black and white

COLORREF Ref(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The list's columns of the two suggestions.
constexpr int kColourColumn = static_cast<int>(ReportColumn::kSuggestedColour) + 1;
constexpr int kBackingColumn = static_cast<int>(ReportColumn::kSuggestedBacking) + 1;

class ReportMapTest : public ReportWindowTest {
protected:
    // The page's HTML and an image, dropped, with the report open and counted.
    void Open(const char* html, const Picture& picture, const wchar_t* name = L"map.bmp") {
        form.Memo1.SetAnsiText(html);
        ShowForm();
        Drop(MakeDrop({MakeBmp(name, picture)}));
        Choose(form.N12);
        ASSERT_TRUE(ReportShown());
        ASSERT_TRUE(WaitForCount());
    }
    // The row whose colour cell reads `colour`, selected as a click does.
    int Select(const char* colour) {
        const auto cells = Cells();
        for (std::size_t row = 0; row < cells.size(); ++row) {
            if (cells[row].at(1) == W(colour)) {
                const int chosen = static_cast<int>(row);
                Report().List_Rows.SelectRows({&chosen, 1}, chosen);
                app.ProcessMessages();
                return chosen;
            }
        }
        ADD_FAILURE() << "no row of " << colour;
        return -1;
    }
    HWND List() { return Report().List_Rows.Handle(); }
    // The middle of a cell, scrolled sideways into view first.
    POINT CellMiddle(int row, int column) {
        RECT cell{};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(List(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        RECT client{};
        GetClientRect(List(), &client);
        if (cell.left < 0 || cell.right > client.right) {
            SendMessageW(List(), LVM_SCROLL, cell.left - client.right / 4, 0);
            cell.top = column;
            cell.left = LVIR_BOUNDS;
            SendMessageW(List(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        }
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    // The pointer moved onto a cell, as the list hears it.
    void PointAt(int row, int column) {
        const POINT at = CellMiddle(row, column);
        SendMessageW(List(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
    // The map's picture as the pane paints it.
    struct Shown {
        Snapshot snapshot;
        RECT picture;
        int Width() const { return picture.right - picture.left; }
        int Height() const { return picture.bottom - picture.top; }
        COLORREF At(int x, int y) const { return snapshot.At(picture.left + x, picture.top + y); }
    };
    Shown Map() { return {Snapshot(Report().Pane_Map.Handle()), Report().Pane_Map.PictureRect()}; }
    // Every pixel of the map's picture between columns [from, to): the image
    // where the text reads, the hatch for `reading` where it does not.
    void ExpectColumns(const Shown& map, int from, int to, COLORREF image, PixelReading reading) {
        int wrong = 0;
        for (int y = 0; y < map.Height(); ++y) {
            for (int x = from; x < to; ++x) {
                const HatchPart part =
                    HatchAt(reading, static_cast<std::size_t>(x), static_cast<std::size_t>(y));
                const COLORREF expected = part == HatchPart::kLine   ? Ref(kMagenta)
                                          : part == HatchPart::kEdge ? Ref(HatchEdge(kMagenta))
                                                                     : image;
                if (map.At(x, y) != expected && ++wrong <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << " of " << map.Width() << " x "
                                  << map.Height() << ": " << std::hex << map.At(x, y)
                                  << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // The half that reads is the image, the other hatched for `reading`,
    // away from the column where the halves meet.
    void ExpectHalves(const Shown& map, PixelReading leftReading, PixelReading rightReading) {
        ASSERT_GT(map.Width(), 16);
        ASSERT_GT(map.Height(), 0);
        const int middle = map.Width() / 2;
        ExpectColumns(map, 0, middle - 2, RGB(0, 0, 0), leftReading);
        ExpectColumns(map, middle + 2, map.Width(), RGB(255, 255, 255), rightReading);
    }
};

// White, red and black text, each over the image.
constexpr char kColours[] = "<FONT COLOR=#FFFFFF>white</FONT> black <FONT COLOR=red>red</FONT>\r\n";

Picture HalfAndHalf() {
    return LeftAndRight(64, 32, 32, kBlackPixel, kWhitePixel);
}

TEST_F(ReportMapTest, MarksTheHalfWhereTheColourFailsAtAnySizeOfThePane) {
    Open(kColours, HalfAndHalf());
    // White text reads over the black half and fails under 3:1 over the white.
    Select("#FFFFFF");
    EXPECT_TRUE(Report().Pane_Map.ShowsMap());
    EXPECT_EQ(Report().Pane_Map.Caption(), W("#FFFFFF の文字"));
    const Shown small = Map();
    ExpectHalves(small, PixelReading::kReads, PixelReading::kUnder3);
    // The picture keeps the image's shape, as large as the pane lets it.
    const ui::Size room = Report().Pane_Map.PictureRoom();
    EXPECT_TRUE(small.Width() == room.width || small.Height() == room.height);
    EXPECT_NEAR(small.Width(), 2 * small.Height(), 1);

    // A larger window, a larger map, once it has stopped changing size.
    RECT window{};
    GetWindowRect(Report().Handle(), &window);
    SetWindowPos(Report().Handle(), nullptr, 0, 0, window.right - window.left + 300,
                 window.bottom - window.top + 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HandleMessagesFor(300);
    const Shown large = Map();
    EXPECT_GT(large.Height(), small.Height());
    ExpectHalves(large, PixelReading::kReads, PixelReading::kUnder3);

    // Red fails under 4.5:1 over white (3.99) and reads over black (5.25):
    // the lighter hatch.
    Select("#FF0000");
    EXPECT_EQ(Report().Pane_Map.Caption(), W("#FF0000 の文字"));
    ExpectHalves(Map(), PixelReading::kReads, PixelReading::kUnder45);
    // Black, the other way round.
    Select("#000000");
    ExpectHalves(Map(), PixelReading::kUnder3, PixelReading::kReads);
}

TEST_F(ReportMapTest, OneFailingPixelOfALargeImageStillShows) {
    Picture picture = Solid(1200, 900, kBlackPixel);
    picture.pixels[700 * 1200 + 1000] = kWhitePixel;
    Open("<FONT COLOR=white>white</FONT>\r\n", picture, L"one white pixel.bmp");
    Select("#FFFFFF");
    const Shown map = Map();
    ASSERT_LT(map.Width(), 1200) << "the map is smaller than the image";
    // The shown pixels that cover it, one or its neighbours, and no other.
    const int x = 1000 * map.Width() / 1200;
    const int y = 700 * map.Height() / 900;
    EXPECT_EQ(map.At(x, y), Ref(kMagenta));
    const RECT marked = map.snapshot.BoundsOf(Ref(kMagenta), map.picture);
    EXPECT_GE(marked.left, map.picture.left + x - 1);
    EXPECT_LE(marked.right, map.picture.left + x + 2);
    EXPECT_GE(marked.top, map.picture.top + y - 1);
    EXPECT_LE(marked.bottom, map.picture.top + y + 2);
    EXPECT_EQ(map.snapshot.Count(RGB(0, 0, 0), map.picture) +
                  map.snapshot.Count(Ref(kMagenta), map.picture),
              map.Width() * map.Height());
}

TEST_F(ReportMapTest, TheSuggestionsAreInTheirColumnsAndTheCopiedTable) {
    Open(kColours, HalfAndHalf());
    // Red's nearest colour of its hue reading over black and white alike.
    std::vector<Rgb> halves(32, Rgb{0, 0, 0});
    halves.resize(64, Rgb{255, 255, 255});
    std::vector<std::uint8_t> bytes;
    for (const Rgb p : halves) bytes.insert(bytes.end(), {p.blue, p.green, p.red, 255});
    const LuminanceHistogram image = LuminanceHistogram::FromBgra(bytes, 64, 1, 64 * 4);
    const std::string red = SuggestedColourUtf8(ColourAdvisor(image).Suggest({255, 0, 0}));
    ASSERT_EQ(red.size(), 7u) << red;

    // Greys read over both only from #757575 to #767676; black over white
    // needs 137/255 of black, black over black 117/255 of white.
    EXPECT_EQ(Cells(),
              (std::vector<std::vector<std::wstring>>{
                  {L"white", L"#FFFFFF", L"1.00", L"21.00", L"50.0", L"50.0", W("読めない"),
                   W("画像"), W("本文"), L"1:13", L"#767676", L"rgba(0,0,0,0.537)"},
                  {L"black", L"#000000", L"1.00", L"21.00", L"50.0", L"50.0", W("読めない"),
                   W("画像"), W("本文"), L"1:33", L"#757575", L"rgba(255,255,255,0.46)"},
                  {L"red", L"#FF0000", L"3.99", L"5.25", L"50.0", L"100.0", W("大きな文字なら"),
                   W("画像"), W("本文"), L"1:52", W(red), L"rgba(0,0,0,0.914)"},
              }));
    EmptyTheClipboard();
    Click(Report().Btn_Copy);
    const std::wstring copied = ClipboardText();
    EXPECT_EQ(copied.substr(0, copied.find(L"\r\n")),
              W("色\t最低コントラスト比\t最高コントラスト比\t4.5:1以上の割合(%)\t3:1以上の割合(%)"
                "\t判定\t背景\t大きさ\t箇所\t提案色\t下地"));
    EXPECT_NE(copied.find(W("\t1:13\t#767676\trgba(0,0,0,0.537)\r\n")), std::wstring::npos);
    EXPECT_NE(copied.find(W("\t1:52\t") + W(red) + W("\trgba(0,0,0,0.914)\r\n")),
              std::wstring::npos);
}

TEST_F(ReportMapTest, PointingAtASuggestionShowsHowItWouldRead) {
    Open(kColours, HalfAndHalf());
    const int white = Select("#FFFFFF");
    ExpectHalves(Map(), PixelReading::kReads, PixelReading::kUnder3);

    // #767676 reads over every pixel: nothing is marked.
    PointAt(white, kColourColumn);
    EXPECT_EQ(Report().Pane_Map.Caption(), W("提案色 #767676 にした場合"));
    ExpectHalves(Map(), PixelReading::kReads, PixelReading::kReads);

    // The backing darkens the white half enough, and the map shows it laid over.
    PointAt(white, kBackingColumn);
    EXPECT_EQ(Report().Pane_Map.Caption(),
              W("#FFFFFF の文字に下地 rgba(0,0,0,0.537) を敷いた場合"));
    const Shown backed = Map();
    const COLORREF darkened = Ref(Over({0, 0, 0, 137}, {255, 255, 255}));
    EXPECT_EQ(backed.snapshot.Count(Ref(kMagenta), backed.picture), 0);
    EXPECT_EQ(backed.At(backed.Width() - 3, backed.Height() / 2), darkened);

    // Another cell, or off the list: the chosen row as it is.
    PointAt(white, 1);
    ExpectHalves(Map(), PixelReading::kReads, PixelReading::kUnder3);
    PointAt(white, kColourColumn);
    SendMessageW(List(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Report().Pane_Map.Caption(), W("#FFFFFF の文字"));
    ExpectHalves(Map(), PixelReading::kReads, PixelReading::kUnder3);
}

TEST_F(ReportMapTest, OverAnOpaqueColourThereIsNoMapOnlyItsRatio) {
    Open("<P STYLE=\"background-color:#FFFFFF;color:#777777\">grey</P>\r\n", HalfAndHalf());
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].at(kColourColumn), L"#767676");
    EXPECT_EQ(cells[0].at(kBackingColumn), L"-");
    Select("#777777");
    EXPECT_FALSE(Report().Pane_Map.ShowsMap());
    EXPECT_EQ(Report().Pane_Map.Caption(),
              W("不透明な背景色 #FFFFFF の上の文字です。画像は見えないため地図はなく、"
                "比はその色に対する 4.47:1 だけです。"));
    EXPECT_FALSE(Report().Btn_CopyBacking.Enabled());
    EXPECT_TRUE(Report().Btn_UseColour.Enabled());
}

// Where the caret lands: at the colour's first spelling, or, for text in
// the browser's own black, at its first letter.
TEST_F(ReportMapTest, DoubleClickOrEnterPutsTheEditorsCaretWhereTheColourIsSet) {
    const char html[] =
        "<P>plain</P>\r\n<FONT COLOR=red>red</FONT> <FONT COLOR=red>again</FONT>\r\n";
    Open(html, HalfAndHalf());
    const std::wstring text = form.Memo1.WideText();
    const auto caret = [&] {
        DWORD from = 0, to = 0;
        SendMessageW(form.Memo1.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, to) << "nothing selected";
        return static_cast<std::size_t>(from);
    };
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_EQ(cells[1].at(1), L"#FF0000");

    Report().List_Rows.SetFocus();
    app.ProcessMessages();
    SendMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(CellMiddle(1, 1).x, CellMiddle(1, 1).y));
    app.ProcessMessages();
    EXPECT_EQ(GetForegroundWindow(), form.Handle());
    EXPECT_EQ(GetFocus(), form.Memo1.Handle());
    EXPECT_EQ(caret(), text.find(L"red>"));

    // Enter on the focused row: black, set by nothing, at its first letter.
    Report().Show();
    SetForegroundWindow(Report().Handle());
    Report().List_Rows.SetFocus();
    const int black = 0;
    Report().List_Rows.SelectRows({&black, 1}, black);
    PressKey(List(), VK_RETURN);
    EXPECT_EQ(GetFocus(), form.Memo1.Handle());
    EXPECT_EQ(caret(), text.find(L"plain"));
}

TEST_F(ReportMapTest, TheSuggestedColourReplacesEverySpellingInOneUndoableEdit) {
    // Two spellings of one red, and a red over another backing, which is
    // another row and stays.
    const char html[] =
        "<FONT COLOR=red>one</FONT> <SPAN STYLE=\"color:#FF0000\">two</SPAN>\r\n"
        "<P STYLE=\"background:black;color:red\">three</P>\r\n";
    Open(html, HalfAndHalf());
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    const std::wstring suggested = cells[0].at(kColourColumn);
    ASSERT_EQ(suggested.size(), 7u) << suggested;
    const std::wstring before = form.Memo1.WideText();

    Select("#FF0000");
    ASSERT_TRUE(Report().Btn_UseColour.Enabled());
    Click(Report().Btn_UseColour);
    EXPECT_EQ(form.Memo1.WideText(),
              L"<FONT COLOR=" + suggested + L">one</FONT> <SPAN STYLE=\"color:" + suggested +
                  L"\">two</SPAN>\r\n<P STYLE=\"background:black;color:red\">three</P>\r\n");
    EXPECT_TRUE(desktop.launches.size() == 1u) << "the page is made only when asked";

    // The report follows as after typing: the new colour reads.
    for (int i = 0; i < 100 && Cells().at(0).at(1) != suggested; ++i) HandleMessagesFor(20);
    const auto after = Cells();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].at(1), suggested);
    EXPECT_EQ(after[0].at(6), W("読める"));
    EXPECT_EQ(after[0].at(kColourColumn), L"");

    // One Ctrl+Z in the editor takes it all back.
    form.Memo1.SetFocus();
    PressKey(form.Memo1.Handle(), 'Z', {VK_CONTROL});
    EXPECT_EQ(form.Memo1.WideText(), before);
}

// The keyboard all the way: a row chosen with the arrows, 提案色を使う by
// its access key, and the list keeps the focus on the same row, now of the
// new colour, so the arrows go on from there. Over #202020 and white no
// colour reaches 4.5:1, so the suggestion reaches 3:1 and, once used, is the
// row's own colour: the button greys, and its key leaves the editor's undo alone.
TEST_F(ReportMapTest, TheSuggestedColourByKeysKeepsTheRowAndTheUndo) {
    Open("<FONT COLOR=#FFFFFF>white</FONT> black\r\n",
         LeftAndRight(64, 32, 32, Pixel{0x20, 0x20, 0x20}, kWhitePixel));
    const std::wstring before = form.Memo1.WideText();
    const auto key = [&](UINT message, WPARAM code) {
        PostMessageW(GetFocus(), message, code, message == WM_SYSCHAR ? (1 << 29) : 1);
        app.ProcessMessages();
    };
    const auto press = [&](WPARAM code) {
        key(WM_KEYDOWN, code);
        key(WM_KEYUP, code);
    };
    const std::wstring large = W(" (大きな文字なら)");
    const std::wstring advice = Cells().at(0).at(kColourColumn);
    ASSERT_TRUE(advice.ends_with(large)) << advice;
    const std::wstring suggested = advice.substr(0, 7);
    SetForegroundWindow(Report().Handle());
    Report().List_Rows.SetFocus();
    press(VK_HOME);
    ASSERT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{0});
    ASSERT_TRUE(Report().Btn_UseColour.Enabled());

    key(WM_SYSCHAR, 'u');
    const std::wstring used = L"<FONT COLOR=" + suggested + L">white</FONT> black\r\n";
    EXPECT_EQ(form.Memo1.WideText(), used);
    EXPECT_EQ(GetFocus(), List());
    for (int i = 0; i < 100 && Cells().at(0).at(1) != suggested; ++i) HandleMessagesFor(20);
    ASSERT_EQ(Cells().at(0).at(1), suggested);
    EXPECT_EQ(GetFocus(), List());
    EXPECT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(Report().List_Rows.FocusedRow(), 0);
    // Its suggestion is itself: nothing to change, and the key changes nothing.
    EXPECT_EQ(Cells().at(0).at(kColourColumn), suggested + large);
    EXPECT_FALSE(Report().Btn_UseColour.Enabled());
    key(WM_SYSCHAR, 'u');
    HandleMessagesFor(100);
    EXPECT_EQ(form.Memo1.WideText(), used);
    EXPECT_EQ(GetFocus(), List());
    // The arrows go on from the row.
    press(VK_DOWN);
    EXPECT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(Report().Pane_Map.Caption(), W("#000000 の文字"));

    // The one undo still brings the white back.
    form.Memo1.SetFocus();
    PressKey(form.Memo1.Handle(), 'Z', {VK_CONTROL});
    EXPECT_EQ(form.Memo1.WideText(), before);
}

// Colours no HTML sets, the browser's own black and link blue: 提案色を使う
// by its key adds the least rule at the start of the editor's HTML in one
// edit, the summary says what it added, the list keeps the focus on the row
// under its new colour, and one Ctrl+Z takes it all back.
TEST_F(ReportMapTest, TheBrowsersOwnColoursTakeTheSuggestionByARuleAdded) {
    Open("<A HREF=\"next.htm\">link</A> plain\r\n", Solid(64, 32, kBlackPixel));
    // Text no code page holds whole before it: the rule goes in ahead of it untouched.
    form.Memo1.ReplaceRange(0, 0, W("黒い字 ☺ "));
    const std::vector<std::wstring> browsers{L"#000000", L"#0000EE", L"#551A8B"};
    for (int i = 0; i < 100 && ColoursShown() != browsers; ++i) HandleMessagesFor(20);
    const std::wstring before = form.Memo1.WideText();
    ASSERT_EQ(ColoursShown(), browsers);
    const auto key = [&](UINT message, WPARAM code) {
        PostMessageW(GetFocus(), message, code, message == WM_SYSCHAR ? (1 << 29) : 1);
        app.ProcessMessages();
    };
    const auto press = [&](WPARAM code) {
        key(WM_KEYDOWN, code);
        key(WM_KEYUP, code);
    };
    SetForegroundWindow(Report().Handle());
    Report().List_Rows.SetFocus();
    press(VK_HOME);
    ASSERT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{0});
    const std::wstring suggested = Cells().at(0).at(kColourColumn).substr(0, 7);
    ASSERT_TRUE(Report().Btn_UseColour.Enabled()) << Report().UseColourTip();
    EXPECT_EQ(Report().UseColourTip(), L"");

    key(WM_SYSCHAR, 'u');
    const std::wstring rule = L":where(body) { color: " + suggested + L"; }";
    EXPECT_EQ(form.Memo1.WideText(), L"<style>" + rule + L"</style>\r\n" + before);
    EXPECT_EQ(GetFocus(), List());
    for (int i = 0; i < 100 && Cells().at(0).at(1) != suggested; ++i) HandleMessagesFor(20);
    ASSERT_EQ(ColoursShown(), (std::vector<std::wstring>{suggested, L"#0000EE", L"#551A8B"}));
    EXPECT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(Report().List_Rows.FocusedRow(), 0);
    EXPECT_NE(Report().Lbl_Message.Text().find(W("HTMLの先頭に <style>") + rule +
                                               W("</style> を加えました")),
              std::wstring::npos)
        << Report().Lbl_Message.Text();

    // The one undo takes the rule back, and the summary no longer tells of it.
    form.Memo1.SetFocus();
    PressKey(form.Memo1.Handle(), 'Z', {VK_CONTROL});
    EXPECT_EQ(form.Memo1.WideText(), before);
    for (int i = 0; i < 100 && Cells().at(0).at(1) != L"#000000"; ++i) HandleMessagesFor(20);
    EXPECT_EQ(Cells().at(0).at(1), L"#000000");
    EXPECT_EQ(Report().Lbl_Message.Text().find(W("を加えました")), std::wstring::npos);

    // The link's blue, by a rule of its own that leaves the visited purple.
    SetForegroundWindow(Report().Handle());
    Report().List_Rows.SetFocus();
    press(VK_HOME);
    press(VK_DOWN);
    ASSERT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{1});
    const std::wstring blue = Cells().at(1).at(kColourColumn).substr(0, 7);
    ASSERT_TRUE(Report().Btn_UseColour.Enabled()) << Report().UseColourTip();
    key(WM_SYSCHAR, 'u');
    EXPECT_EQ(form.Memo1.WideText(),
              L"<style>:where(a:link) { color: " + blue + L"; }</style>\r\n" + before);
    for (int i = 0; i < 100 && Cells().at(1).at(1) != blue; ++i) HandleMessagesFor(20);
    EXPECT_EQ(ColoursShown(), (std::vector<std::wstring>{L"#000000", blue, L"#551A8B"}));
    EXPECT_EQ(GetFocus(), List());
    EXPECT_EQ(Report().List_Rows.SelectedRows(), std::vector<int>{1});
}

// Where a rule for the browser's own black would change other text too (the
// same black over a white box, which the suggestion for the image would
// blank out), the button stays greyed and its tip says why; its key does nothing.
TEST_F(ReportMapTest, TheBrowsersOwnBlackOverTwoBackingsSaysWhyNoRuleIsAdded) {
    Open("plain <DIV STYLE=\"background-color: #FFFFFF\">boxed</DIV>\r\n",
         Solid(64, 32, kBlackPixel));
    const std::wstring before = form.Memo1.WideText();
    SetForegroundWindow(Report().Handle());
    Report().List_Rows.SetFocus();
    ASSERT_EQ(Select("#000000"), 0);
    ASSERT_NE(Cells().at(0).at(kColourColumn), L"");
    EXPECT_FALSE(Report().Btn_UseColour.Enabled());
    EXPECT_NE(Report().UseColourTip().find(W("ほかの背景や色の文字の行（1 行）も変えてしまう")),
              std::wstring::npos)
        << Report().UseColourTip();
    // The tip is watched for where the button is, greyed, after the window
    // has changed its size.
    const auto tipPlace = [&] {
        const RECT place = Report().UseColourTipPlace();
        return ui::Bounds{place.left, place.top, place.right - place.left,
                          place.bottom - place.top};
    };
    const ui::Bounds button = BoundsInParent(Report().Btn_UseColour.Handle());
    EXPECT_EQ(tipPlace(), button);
    SetWindowPos(Report().Handle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    app.ProcessMessages();
    const ui::Bounds moved = BoundsInParent(Report().Btn_UseColour.Handle());
    ASSERT_NE(moved.top, button.top);
    EXPECT_EQ(tipPlace(), moved);
    PostMessageW(GetFocus(), WM_SYSCHAR, 'u', 1 << 29);
    HandleMessagesFor(100);
    EXPECT_EQ(form.Memo1.WideText(), before);
    EXPECT_EQ(GetFocus(), List());
}

// The caption of a large text's map says what it is judged by, not how it did.
TEST_F(ReportMapTest, ALargeTextsCaptionNamesItsCriterion) {
    Open("<FONT SIZE=6 COLOR=#FFFFFF>white</FONT>\r\n", HalfAndHalf());
    ASSERT_EQ(Cells().size(), 1u);
    EXPECT_EQ(Cells()[0].at(6), W("読めない"));
    Select("#FFFFFF");
    EXPECT_EQ(Report().Pane_Map.Caption(), W("#FFFFFF の文字、大きな文字（基準 3:1）"));
}

TEST_F(ReportMapTest, TheBackingIsCopiedAsADeclaration) {
    Open(kColours, HalfAndHalf());
    Select("#FFFFFF");
    ASSERT_TRUE(Report().Btn_CopyBacking.Enabled());
    EmptyTheClipboard();
    Click(Report().Btn_CopyBacking);
    EXPECT_EQ(ClipboardText(), L"background-color: rgba(0,0,0,0.537);");
    Select("#000000");
    Click(Report().Btn_CopyBacking);
    EXPECT_EQ(ClipboardText(), L"background-color: rgba(255,255,255,0.46);");
}

TEST_F(ReportMapTest, TheButtonsWaitForARowWithSomethingToDo) {
    Open("<FONT COLOR=white>white</FONT>\r\n", Solid(64, 32, kBlackPixel));
    // Nothing selected.
    Report().List_Rows.SelectRows({}, -1);
    app.ProcessMessages();
    EXPECT_FALSE(Report().Btn_UseColour.Enabled());
    EXPECT_FALSE(Report().Btn_CopyBacking.Enabled());
    EXPECT_EQ(Report().Pane_Map.Caption(),
              W("行を選ぶと、その色が読めない所を画像の上に示します。"));
    // White reads over black: nothing to suggest.
    Select("#FFFFFF");
    EXPECT_FALSE(Report().Btn_UseColour.Enabled());
    EXPECT_FALSE(Report().Btn_CopyBacking.Enabled());
    EXPECT_EQ(Cells().at(0).at(kColourColumn), L"");
    EXPECT_EQ(Cells().at(0).at(kBackingColumn), L"");
    EXPECT_EQ(Report().Pane_Map.Caption(), W("#FFFFFF の文字"));
}

TEST_F(ReportMapTest, ThePlaneIsHeldOnlyWhileTheMapShows) {
    Open(kColours, HalfAndHalf());
    EXPECT_TRUE(Report().HoldsMapImage());
    const ui::Bounds listShown = BoundsInParent(List());

    // Without the map: the plane goes, the list takes the pane's room.
    Click(Report().Chk_Map);
    EXPECT_FALSE(Report().HoldsMapImage());
    EXPECT_FALSE(IsWindowVisible(Report().Pane_Map.Handle()));
    const ui::Bounds listAlone = BoundsInParent(List());
    EXPECT_GT(listAlone.height, listShown.height);
    EXPECT_LE(listAlone.top + listAlone.height,
              BoundsInParent(Report().Btn_UseColour.Handle()).top);
    EXPECT_EQ(BoundsInParent(Report().Chk_Marks.Handle()).top,
              BoundsInParent(Report().Chk_Map.Handle()).top);
    // A new count keeps none.
    PressKey(form.Memo1.Handle(), VK_F5);
    ASSERT_TRUE(WaitForCount());
    EXPECT_FALSE(Report().HoldsMapImage());

    // Shown again: the image is read again for it, the rows staying.
    Click(Report().Chk_Map);
    EXPECT_TRUE(IsWindowVisible(Report().Pane_Map.Handle()));
    EXPECT_EQ(BoundsInParent(List()), listShown);
    EXPECT_TRUE(Report().Counting());
    EXPECT_EQ(ListCells(List()).size(), 3u);
    ASSERT_TRUE(WaitForCount());
    EXPECT_TRUE(Report().HoldsMapImage());
    Select("#FFFFFF");
    ExpectHalves(Map(), PixelReading::kReads, PixelReading::kUnder3);

    // Closed, the report holds no plane either.
    SendMessageW(Report().Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Report().HoldsMapImage());
}

}  // namespace
}  // namespace tintframe::testing
