// The legibility report beside the main window: its menu and 作り直す (F5),
// what it shows for an image and the editor's colours, sorting, copying,
// images it cannot read, following the editor, and its place across starts.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apng_maker.h"
#include "expected_page.h"
#include "gradient_jpegs.h"
#include "layout_expectations.h"
#include "legibility/measure/colour_suggestion.h"
#include "legibility/measure/report_text.h"
#include "pixels.h"
#include "report_window_fixture.h"
#include "test_page/default_body.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

using Table = std::vector<std::vector<std::wstring>>;

// White, black and red text: the first and last colours of the page's
// palette, and red, which reaches 4.5:1 against black but not against white.
constexpr char kThreeColours[] =
    "<FONT COLOR=#FFFFFF>white</FONT> black <FONT COLOR=red>red</FONT>\r\n";

std::wstring W(const char* utf8) {
    return ui::FromUtf8(utf8);
}

const std::wstring kHeader =
    W("色\t最低コントラスト比\t最高コントラスト比\t4.5:1以上の割合(%)\t3:1以上の割合(%)\t判定"
      "\t背景\t大きさ\t箇所\t提案色\t下地\r\n");
// Red's suggestion: the nearest colour of its hue that reads over black
// and white alike, as the suggestions' own tests find it.
std::wstring RedSuggestion() {
    const std::vector<std::uint8_t> blackAndWhite = {0, 0, 0, 255, 255, 255, 255, 255};
    const LuminanceHistogram image = LuminanceHistogram::FromBgra(blackAndWhite, 2, 1, 8);
    return ui::FromUtf8(SuggestedColourUtf8(ColourAdvisor(image).Suggest({255, 0, 0})));
}

// Greys read over both black and white only from #757575 to #767676; white
// over white needs 137/255 of black, black over black 117/255 of white, red
// over white 233/255 of black.
const std::wstring kWhiteLine =
    W("#FFFFFF\t1.00\t21.00\t50.0\t50.0\t読めない\t画像\t本文\t1:13\t#767676\t"
      "rgba(0,0,0,0.537)\r\n");
const std::wstring kBlackLine =
    W("#000000\t1.00\t21.00\t50.0\t50.0\t読めない\t画像\t本文\t1:33\t#757575\t"
      "rgba(255,255,255,0.46)\r\n");
const std::wstring kRedLine =
    W("#FF0000\t3.99\t5.25\t50.0\t100.0\t大きな文字なら\t画像\t本文\t1:52\t") + RedSuggestion() +
    W("\trgba(0,0,0,0.914)\r\n");

UINT MenuState(const ui::MenuItem& item, HWND window) {
    return GetMenuState(GetMenu(window), item.Id(), MF_BYCOMMAND);
}

TEST_F(ReportWindowTest, RemakeIsGreyedBeforeThePageAndThenMakesItAgainAsADropWould) {
    ShowForm();
    EXPECT_TRUE(MenuState(form.N9, form.Handle()) & MF_GRAYED);
    PressKey(form.Memo1.Handle(), VK_F5);
    Choose(form.N9);
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");

    const std::wstring image = MakeHalfAndHalf();
    Drop(MakeDrop({image}));
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_FALSE(MenuState(form.N9, form.Handle()) & MF_GRAYED);

    // The editor's text now, the image as it is on disk now.
    form.Memo1.SetAnsiText("<P>again</P>\r\n");
    PressKey(form.Memo1.Handle(), VK_F5);
    EXPECT_EQ(desktop.launches.size(), 2u);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()),
              ExpectedPage(ui::ToAnsi(image), "<P>again</P>\r\n"));
    form.Memo1.SetAnsiText("<P>once more</P>\r\n");
    Choose(form.N9);
    EXPECT_EQ(desktop.launches.size(), 3u);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()),
              ExpectedPage(ui::ToAnsi(image), "<P>once more</P>\r\n"));

    // Gone from the disk: refused with a word, as a drop of it would be.
    ASSERT_TRUE(DeleteFileW(image.c_str()));
    PressKey(form.Memo1.Handle(), VK_F5);
    EXPECT_EQ(desktop.launches.size(), 3u);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, image + L"\n" + W("画像ファイルが見つかりません。"));
    EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
}

// The numbers of an image that is gone are no longer the page's: the report
// says why it has none, open or hidden at the time, after F5 or an edit.
TEST_F(ReportWindowTest, AnImageDeletedSinceLeavesTheReportWithoutItsNumbers) {
    const std::wstring notFound = ui::FromUtf8(UnreadableImageUtf8(ImageProblem::kNotFound));
    const auto expectNoNumbers = [&](const char* when) {
        SCOPED_TRACE(when);
        // The image is read on a thread of its own: it says so once that ends.
        ASSERT_TRUE(WaitForCount());
        EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()), notFound);
        EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()), L"");
        EXPECT_EQ(WindowText(Report().Lbl_Darkest.Handle()), L"");
        EXPECT_EQ(Report().List_Rows.RowCount(), 0);
        EmptyTheClipboard();
        PressKey(Report().List_Rows.Handle(), 'C', {VK_CONTROL});
        EXPECT_EQ(ClipboardText(), notFound);
    };
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    const std::wstring first = MakeHalfAndHalf(L"first.bmp");
    const std::wstring second = MakeHalfAndHalf(L"second.bmp");
    const std::wstring third = MakeHalfAndHalf(L"third.bmp");

    // F5 with the report open.
    Drop(MakeDrop({first}));
    Choose(form.N12);
    ASSERT_EQ(Cells().size(), 3u);
    ASSERT_TRUE(DeleteFileW(first.c_str()));
    PressKey(form.Memo1.Handle(), VK_F5);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, first + L"\n" + W("画像ファイルが見つかりません。"));
    expectNoNumbers("F5, open");

    // F5 while it is hidden: it says so once shown.
    Drop(MakeDrop({second}));
    ASSERT_EQ(Cells().size(), 3u);
    Choose(form.N12);
    ASSERT_TRUE(DeleteFileW(second.c_str()));
    PressKey(form.Memo1.Handle(), VK_F5);
    Choose(form.N12);
    expectNoNumbers("F5, hidden");

    // No F5: the next pause in the editing finds it gone.
    Drop(MakeDrop({third}));
    ASSERT_EQ(Cells().size(), 3u);
    ASSERT_TRUE(DeleteFileW(third.c_str()));
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"<P>"));
    for (int i = 0; i < 300 && Report().List_Rows.RowCount() > 0; ++i) HandleMessagesFor(10);
    expectNoNumbers("an edit");
    EXPECT_EQ(desktop.launches.size(), 3u) << "no page for a missing image";
}

TEST_F(ReportWindowTest, F5InTheReportMakesThePageAgainToo) {
    ShowForm();
    Drop(MakeDrop({MakeHalfAndHalf()}));
    Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    PressKey(Report().List_Rows.Handle(), VK_F5);
    EXPECT_EQ(desktop.launches.size(), 2u);
}

TEST_F(ReportWindowTest, TheViewMenuShowsAndHidesTheReportWithATick) {
    ShowForm();
    EXPECT_FALSE(form.Frm_report) << "made when first shown";
    EXPECT_FALSE(MenuState(form.N12, form.Handle()) & MF_CHECKED);
    Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    EXPECT_TRUE(MenuState(form.N12, form.Handle()) & MF_CHECKED);
    Choose(form.N12);
    EXPECT_FALSE(ReportShown());
    EXPECT_FALSE(MenuState(form.N12, form.Handle()) & MF_CHECKED);
    Choose(form.N12);
    ASSERT_TRUE(ReportShown());
    // Closed from its title bar it is hidden, and the tick goes.
    SendMessageW(Report().Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(ReportShown());
    EXPECT_TRUE(Report().IsOpen()) << "kept for the next showing";
    EXPECT_FALSE(MenuState(form.N12, form.Handle()) & MF_CHECKED);
}

TEST_F(ReportWindowTest, IsASizeableWindowOfTheMainWindowLaidOutAsDesigned) {
    Choose(form.N12);
    TFrm_report& report = Report();
    EXPECT_EQ(WindowText(report.Handle()), W("読みやすさ"));
    EXPECT_EQ(GetWindow(report.Handle(), GW_OWNER), form.Handle());
    EXPECT_TRUE(GetWindowLongW(report.Handle(), GWL_STYLE) & WS_THICKFRAME);
    RECT client{};
    GetClientRect(report.Handle(), &client);
    EXPECT_EQ(client.right, FirstClientWidth(report));
    EXPECT_EQ(client.bottom, ui::ScaleLength(500, report.TextHeight()));
    // At the designed size, everything where it is designed.
    RECT frame{0, 0, ui::ScaleLength(700, report.TextHeight()), client.bottom};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(report.Handle(), GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongW(report.Handle(), GWL_EXSTYLE)));
    SetWindowPos(report.Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const DesignedFont gothic{"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET};
    const DesignedPlace table[] = {
        {report.Lbl_Image, nullptr, {96, 8, 596, 12}, gothic},
        {report.Lbl_Message, nullptr, {8, 62, 684, 12}, gothic},
        {report.List_Rows, nullptr, {4, 80, 692, 180}, gothic},
        {report.Btn_UseColour, "提案色を使う(&U)", {4, 266, 116, 24}, gothic},
        {report.Btn_CopyBacking, "下地をコピー(&B)", {124, 266, 116, 24}, gothic},
        {report.Chk_Map, "地図(&M)", {252, 269, 80, 18}, gothic},
        {report.Pane_Map, nullptr, {4, 296, 692, 168}, gothic},
        {report.Btn_Copy, "コピー(&C)", {604, 470, 88, 24}, gothic},
    };
    ExpectDesignedPlaces(table, report.TextHeight());
    ExpectSelfSizedLabel(report.Lbl_ImageCaption, "画像:", 8, 8, gothic, report.TextHeight());
    ExpectSelfSizedLabel(report.Lbl_LightestCaption, "最も明るい色:", 200, 44, gothic,
                         report.TextHeight());

    const auto header =
        reinterpret_cast<HWND>(SendMessageW(report.List_Rows.Handle(), LVM_GETHEADER, 0, 0));
    std::vector<std::wstring> titles;
    for (int i = 0; i < 12; ++i) {
        wchar_t text[64]{};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{W("見本"), W("色"), W("最低コントラスト比"),
                                                 W("最高コントラスト比"), W("4.5:1以上の割合(%)"),
                                                 W("3:1以上の割合(%)"), W("判定"), W("背景"),
                                                 W("大きさ"), W("箇所"), W("提案色"), W("下地")}));
    EXPECT_FALSE(IsWindowVisible(report.Prg_Count.Handle())) << "no bar without a count";
    // Before any image it says what it is for, and has nothing to copy.
    EXPECT_FALSE(WindowText(report.Lbl_Message.Handle()).empty());
    EXPECT_FALSE(report.Btn_Copy.Enabled());
}

// The ink of text and lines in an area: its dark pixels.
int Ink(const Snapshot& shot, const RECT& area) {
    int ink = 0;
    for (int y = std::max(0L, area.top); y < std::min<LONG>(area.bottom, shot.Height()); ++y) {
        for (int x = std::max(0L, area.left); x < std::min<LONG>(area.right, shot.Width()); ++x) {
            const COLORREF c = shot.At(x, y);
            ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
        }
    }
    return ink;
}

class ReportRowsTest : public ReportWindowTest {
protected:
    virtual const char* Html() const { return kThreeColours; }
    virtual std::wstring MakeImage() { return MakeHalfAndHalf(); }
    void SetUp() override {
        form.Memo1.SetAnsiText(Html());
        image = MakeImage();
        ShowForm();
        Drop(MakeDrop({image}));
        Choose(form.N12);
        ASSERT_TRUE(ReportShown());
        ASSERT_TRUE(WaitForCount());
    }
    // Scrolls the list sideways as far as it takes to show the column whole
    // (its left part, when it is wider than the list).
    void ShowColumn(int column) {
        const HWND list = Report().List_Rows.Handle();
        const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        RECT title{};
        SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&title));
        RECT client{};
        GetClientRect(list, &client);
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_POS;
        GetScrollInfo(list, SB_HORZ, &scroll);
        const int shownFrom = scroll.nPos;
        const int by =
            title.left < shownFrom ? title.left - shownFrom
            : title.right > shownFrom + client.right
                ? std::min(title.right - shownFrom - client.right, title.left - shownFrom)
                : 0;
        if (by != 0) SendMessageW(list, LVM_SCROLL, by, 0);
    }
    // A click on a column's title, at its middle, as the mouse makes it;
    // the list scrolled sideways first as far as it takes to show the title.
    void ClickTitle(int column) {
        ShowColumn(column);
        const auto header =
            reinterpret_cast<HWND>(SendMessageW(Report().List_Rows.Handle(), LVM_GETHEADER, 0, 0));
        RECT title{};
        SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&title));
        const LPARAM at =
            MAKELPARAM((title.left + title.right) / 2, (title.top + title.bottom) / 2);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
        app.ProcessMessages();
    }
    int SortMarkOf(int column) {
        const auto header =
            reinterpret_cast<HWND>(SendMessageW(Report().List_Rows.Handle(), LVM_GETHEADER, 0, 0));
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    }

    // Each title and each cell shows whole at the column's width: as much
    // ink as in a column far wider. Sorted too, with the arrow beside the title.
    void ExpectTitlesAndCellsFit(bool sortedToo = true) {
        const HWND list = Report().List_Rows.Handle();
        const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        // As wide as the screen; a column out of view is scrolled into it.
        SetWindowPos(Report().Handle(), nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), 400,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        const int rows = Report().List_Rows.RowCount();
        ASSERT_GT(rows, 0);
        // The title's ink, and the ink of the column's cells but its grid line,
        // the column scrolled into view.
        const auto measure = [&](int column) {
            ShowColumn(column);
            RECT title{};
            SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&title));
            RECT cells{};
            cells.top = column;
            cells.left = LVIR_BOUNDS;
            SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cells));
            RECT last{};
            last.top = column;
            last.left = LVIR_BOUNDS;
            SendMessageW(list, LVM_GETSUBITEMRECT, rows - 1, reinterpret_cast<LPARAM>(&last));
            cells.bottom = last.bottom - 1;
            cells.right -= 1;
            return std::pair{Ink(Snapshot(header), title), Ink(Snapshot(list), cells)};
        };
        // The other columns narrowed while one is measured, the list scrolled to
        // its start: at 144 dots per inch all of them together are wider than
        // the screen, and a column out of sight has no ink.
        const auto narrowOthers = [&](int column) {
            std::vector<int> widths;
            for (int other = 0; other < columns; ++other) {
                widths.push_back(
                    static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, other, 0)));
                if (other != column) {
                    SendMessageW(list, LVM_SETCOLUMNWIDTH, other, Report().TextHeight());
                }
            }
            SendMessageW(list, LVM_SCROLL, -GetScrollPos(list, SB_HORZ), 0);
            return widths;
        };
        for (const bool sorted : {false, true}) {
            if (sorted && !sortedToo) break;
            for (int column = 0; column < columns; ++column) {
                SCOPED_TRACE(::testing::Message()
                             << (sorted ? "sorted, " : "") << "column " << column);
                if (sorted) ClickTitle(column);
                const std::vector<int> widths = narrowOthers(column);
                const int width =
                    static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
                const auto shown = measure(column);
                SendMessageW(list, LVM_SETCOLUMNWIDTH, column,
                             width + 3 * Report().TextHeight() * 4);
                const auto whole = measure(column);
                for (int other = 0; other < columns; ++other) {
                    SendMessageW(list, LVM_SETCOLUMNWIDTH, other, widths[other]);
                }
                EXPECT_GT(whole.first, 0) << "the title in sight";
                EXPECT_EQ(shown.first, whole.first) << "the title";
                // The samples are drawn over the image: their ink is its.
                if (column > 0) {
                    EXPECT_GT(whole.second, 0) << "the cells in sight";
                    EXPECT_EQ(shown.second, whole.second) << "the cells";
                }
            }
        }
    }

    std::wstring image;
};

TEST_F(ReportRowsTest, ShowTheImageAndARowPerTextColourInOrderOfFirstAppearance) {
    TFrm_report& report = Report();
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(WindowText(report.Lbl_Image.Handle()), image);
    EXPECT_EQ(WindowText(report.Lbl_Size.Handle()), W("4 × 2 ピクセル"));
    EXPECT_EQ(WindowText(report.Lbl_Darkest.Handle()), L"#000000");
    EXPECT_EQ(WindowText(report.Lbl_Lightest.Handle()), L"#FFFFFF");
    // Without the browser's layout, every pixel counts, and it says so.
    EXPECT_EQ(WindowText(report.Lbl_Message.Handle()), ui::FromUtf8(WholeImageMeasuredUtf8()));
    // The sample is the text drawn so; the place where its colour is set,
    // or for the browser's own black, where that text begins.
    EXPECT_EQ(Cells(),
              (Table{
                  {L"white", L"#FFFFFF", L"1.00", L"21.00", L"50.0", L"50.0", W("読めない"),
                   W("画像"), W("本文"), L"1:13", L"#767676", L"rgba(0,0,0,0.537)"},
                  {L"black", L"#000000", L"1.00", L"21.00", L"50.0", L"50.0", W("読めない"),
                   W("画像"), W("本文"), L"1:33", L"#757575", L"rgba(255,255,255,0.46)"},
                  {L"red", L"#FF0000", L"3.99", L"5.25", L"50.0", L"100.0", W("大きな文字なら"),
                   W("画像"), W("本文"), L"1:52", RedSuggestion(), L"rgba(0,0,0,0.914)"},
              }));
    EXPECT_TRUE(report.Btn_Copy.Enabled());
}

struct SortStep {
    int column;  // clicked
    std::vector<const wchar_t*> colours;
    int mark;
};

TEST_F(ReportRowsTest, SortByTheClickedColumnAndTurnRoundOnASecondClick) {
    const SortStep steps[] = {
        {2, {L"#FFFFFF", L"#000000", L"#FF0000"}, HDF_SORTUP},  // lowest ratio; ties keep order
        {2, {L"#FF0000", L"#FFFFFF", L"#000000"}, HDF_SORTDOWN},
        {6, {L"#FF0000", L"#FFFFFF", L"#000000"}, HDF_SORTUP},  // verdicts, best first
        {1, {L"#000000", L"#FF0000", L"#FFFFFF"}, HDF_SORTUP},  // by #RRGGBB
        // Share at 3:1; the tie keeps the order by colour from before.
        {5, {L"#000000", L"#FFFFFF", L"#FF0000"}, HDF_SORTUP},
        {0, {L"#FFFFFF", L"#000000", L"#FF0000"}, HDF_SORTUP},  // the sample: as they came
        {0, {L"#FF0000", L"#000000", L"#FFFFFF"}, HDF_SORTDOWN},
    };
    for (const SortStep& step : steps) {
        SCOPED_TRACE(step.column);
        ClickTitle(step.column);
        EXPECT_EQ(ColoursShown(),
                  std::vector<std::wstring>(step.colours.begin(), step.colours.end()));
        EXPECT_EQ(SortMarkOf(step.column), step.mark);
        for (int other = 0; other < 10; ++other) {
            if (other != step.column) {
                EXPECT_EQ(SortMarkOf(other), 0) << other;
            }
        }
    }
    // New rows keep the order chosen: here the HTML's order turned round.
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<FONT COLOR=blue>b</FONT>"));
    for (int i = 0; i < 300 && Cells().size() < 4; ++i) HandleMessagesFor(10);
    EXPECT_EQ(ColoursShown(),
              (std::vector<std::wstring>{L"#FF0000", L"#000000", L"#FFFFFF", L"#0000FF"}));
}

// Each title and each cell shows whole at the column's default width.
TEST_F(ReportRowsTest, TitlesAndCellsFitTheirDefaultWidthsSortedOrNot) {
    ExpectTitlesAndCellsFit();
}

// The widest values each column can hold, in the list's own font, at any
// density of the screen: translucent colours of wide digits, the verdict
// over a background image, suggestions that reach only 3:1 (no colour reaches
// 4.5:1 over #202020 and white) and white backings.
class ReportWidestRowsTest : public ReportRowsTest {
protected:
    const char* Html() const override {
        return "<SPAN STYLE=\"color:#DDDDDDDD\">d</SPAN> <SPAN STYLE=\"color:#FFFFFFB3\">f</SPAN>"
               " <SPAN STYLE=\"color:#888888\">8</SPAN> <SPAN STYLE=\"color:#B0B0B0BB\">b</SPAN>"
               "<P STYLE=\"background:rgba(0,0,0,0.5);color:#000000\">k</P>"
               "<P STYLE=\"background:#DDDDDD;color:#0D0D0D\">o</P>"
               "<P STYLE=\"background-image:linear-gradient(red,blue)\">g</P>\r\n";
    }
    std::wstring MakeImage() override {
        return MakeBmp(L"dark and white.bmp",
                       LeftAndRight(4, 2, 2, Pixel{0x20, 0x20, 0x20}, kWhitePixel));
    }
};

TEST_F(ReportWidestRowsTest, FitTheirColumns) {
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 7u);
    // The values that were cut before.
    EXPECT_EQ(cells[0].at(1), L"#DDDDDDDD");
    EXPECT_EQ(cells[1].at(1), L"#FFFFFFB3");
    EXPECT_TRUE(cells[0].at(10).ends_with(W(" (大きな文字なら)"))) << cells[0].at(10);
    EXPECT_TRUE(cells[4].at(11).starts_with(L"rgba(255,255,255,")) << cells[4].at(11);
    EXPECT_EQ(cells[6].at(6), W("測れない（要素の背景画像）"));
    // The titles and the arrow are the other test's; here the cells.
    ExpectTitlesAndCellsFit(false);
}

// At first the report is as wide as all its columns where the screen has
// room: on a screen as wide as its columns and a little more, the list needs
// no sideways scroll.
TEST_F(ReportWidestRowsTest, FirstShowsEveryColumnWhereTheScreenHasRoom) {
    TFrm_report& report = Report();
    RECT client{};
    GetClientRect(report.Handle(), &client);
    EXPECT_EQ(client.right, FirstClientWidth(report));
    const HWND list = report.List_Rows.Handle();
    const auto scrolls = [&] {
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(list, SB_HORZ, &scroll);
        return (GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) != 0 &&
               scroll.nMax - scroll.nMin + 1 > static_cast<int>(scroll.nPage);
    };
    RECT window{};
    GetWindowRect(report.Handle(), &window);
    RECT listRect{};
    GetWindowRect(list, &listRect);
    const int wanted = report.List_Rows.ColumnsWidth() + 2 * GetSystemMetrics(SM_CXEDGE) +
                       GetSystemMetrics(SM_CXVSCROLL);
    if (wanted + (window.right - window.left) - (listRect.right - listRect.left) <=
        report.ScreenWorkArea().width) {
        EXPECT_FALSE(scrolls());
    } else {
        // No room: the designed width, and the list scrolls sideways.
        EXPECT_EQ(client.right, ui::ScaleLength(700, report.TextHeight()));
        EXPECT_TRUE(scrolls());
    }
}

TEST_F(ReportRowsTest, CtrlCAndTheCopyButtonCopyTheTableAsShown) {
    EmptyTheClipboard();
    PressKey(Report().List_Rows.Handle(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), kHeader + kWhiteLine + kBlackLine + kRedLine);

    EmptyTheClipboard();
    Click(Report().Btn_Copy);
    EXPECT_EQ(ClipboardText(), kHeader + kWhiteLine + kBlackLine + kRedLine);

    // Sorted by colour, the copy is too.
    ClickTitle(1);
    EmptyTheClipboard();
    PressKey(Report().Btn_Copy.Handle(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), kHeader + kBlackLine + kRedLine + kWhiteLine);

    // C alone is no copy; and in the main window Ctrl+C is the editor's.
    EmptyTheClipboard();
    PressKey(Report().List_Rows.Handle(), 'C');
    EXPECT_EQ(ClipboardText(), L"<none>");
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 5);
    PressKey(form.Memo1.Handle(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), L"<FONT");
}

// Ctrl+C copies the rows selected, under the titles; コピー always the whole table.
TEST_F(ReportRowsTest, CtrlCCopiesTheSelectedRowsAndTheButtonTheWholeTable) {
    const HWND list = Report().List_Rows.Handle();
    const auto select = [&](int row, bool selected) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = selected ? LVIS_SELECTED : 0;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    };
    select(0, true);
    select(2, true);
    EmptyTheClipboard();
    PressKey(list, 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), kHeader + kWhiteLine + kRedLine);

    EmptyTheClipboard();
    Click(Report().Btn_Copy);
    EXPECT_EQ(ClipboardText(), kHeader + kWhiteLine + kBlackLine + kRedLine);

    // The rows as shown: sorted by colour, the second and third.
    ClickTitle(1);
    select(0, false);
    select(1, true);
    select(2, true);
    EmptyTheClipboard();
    PressKey(list, 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), kHeader + kRedLine + kWhiteLine);

    // None selected: all of it.
    select(-1, false);
    EmptyTheClipboard();
    PressKey(list, 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), kHeader + kBlackLine + kRedLine + kWhiteLine);
}

// Without rows the copy is the line the report shows, not bare titles.
TEST_F(ReportWindowTest, WithoutRowsTheCopyIsTheReportsOneLine) {
    form.Memo1.SetAnsiText("");
    ShowForm();
    Drop(MakeDrop({MakeHalfAndHalf()}));
    Choose(form.N12);
    ASSERT_TRUE(WaitForCount());
    ASSERT_EQ(Report().List_Rows.RowCount(), 0);
    const std::wstring line = WindowText(Report().Lbl_Message.Handle());
    EXPECT_EQ(line, W("HTMLに表示される文字がありません。"));
    EmptyTheClipboard();
    PressKey(Report().List_Rows.Handle(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), line);
    EmptyTheClipboard();
    Click(Report().Btn_Copy);
    EXPECT_EQ(ClipboardText(), line);
}

// Esc closes the report as its close box does: hidden, the tick gone.
TEST_F(ReportWindowTest, EscClosesTheReportAsClosingDoes) {
    ShowForm();
    for (const bool onTheButton : {false, true}) {
        SCOPED_TRACE(onTheButton ? "on the button" : "in the list");
        Choose(form.N12);
        ASSERT_TRUE(ReportShown());
        PressKey(onTheButton ? Report().Btn_Copy.Handle() : Report().List_Rows.Handle(), VK_ESCAPE);
        EXPECT_FALSE(ReportShown());
        EXPECT_TRUE(Report().IsOpen()) << "kept for the next showing";
        EXPECT_FALSE(form.N12.Checked());
        EXPECT_TRUE(form.IsOpen());
    }
}

// What is dropped on the report is dropped on the main window.
TEST_F(ReportWindowTest, AnImageDroppedOnTheReportMakesThePage) {
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    EXPECT_TRUE(GetWindowLongW(Report().Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    const std::wstring image = MakeHalfAndHalf();
    SendMessageW(Report().Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({image})), 0);
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(image), kThreeColours));
    EXPECT_EQ(WindowText(Report().Lbl_Image.Handle()), image);
    EXPECT_EQ(Cells().size(), 3u);

    // A folder is refused with a word, as on the main window.
    SendMessageW(Report().Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({folder.Path()})), 0);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              folder.Path() + L"\n" + W("使用できる画像ファイルではありません。"));

    // While a box of the main window's is open, a drop starts nothing.
    {
        const ui::Form::ModalScope box(form);
        SendMessageW(Report().Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({image})),
                     0);
    }
    app.ProcessMessages();
    EXPECT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(ReportRowsTest, FollowTheEditorOnceTheTypingPauses) {
    const auto hasRow = [&](const wchar_t* colour) {
        const std::vector<std::wstring> colours = ColoursShown();
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    };
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 0);
    const DWORD first = GetTickCount();
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<FONT COLOR=blue>b</FONT>"));
    EXPECT_FALSE(hasRow(L"#0000FF")) << "not at every key";
    HandleMessagesFor(150);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<FONT COLOR=lime>g</FONT>"));
    const DWORD last = GetTickCount();
    // Unless the machine stalled past the pause, the first change waits for the second.
    if (last - first < 250) {
        EXPECT_FALSE(hasRow(L"#0000FF"));
    }

    DWORD updated = 0;
    while (GetTickCount() - last < 3000 && !hasRow(L"#00FF00")) HandleMessagesFor(10);
    updated = GetTickCount();
    ASSERT_TRUE(hasRow(L"#00FF00"));
    EXPECT_TRUE(hasRow(L"#0000FF"));
    EXPECT_GE(updated - last, 290u) << "a pause of 300 ms after the last change";
    EXPECT_EQ(ColoursShown(), (std::vector<std::wstring>{L"#0000FF", L"#00FF00", L"#FFFFFF",
                                                         L"#000000", L"#FF0000"}))
        << "in order of first appearance";
}

// Whatever the report cannot read, the page is made and opened as always,
// and the report says why in one line, which is what it copies.
struct UnreadableCase {
    const char* name;
    const wchar_t* file;
    std::optional<std::string> bytes;  // none: the file is not there
    ImageProblem problem;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableImageTest : public ReportWindowTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableImageTest, StillGivesThePageAndSaysWhyInOneLine) {
    const UnreadableCase& c = GetParam();
    const std::wstring path = folder.Path() + c.file;
    if (c.bytes) {
        ASSERT_TRUE(ui::WriteWholeFile(path, *c.bytes));
    }
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    // Opened by name, as a missing file can be; a drop of it would be refused.
    desktop.answer = [&](const RecordingDesktop::DialogRun&) { return path; };
    Choose(form.N3);
    ASSERT_TRUE(WaitForCount());

    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(path), kThreeColours));
    EXPECT_EQ(desktop.launches.size(), 1u);
    EXPECT_TRUE(desktop.messages.empty()) << "no box: the report says it";
    const std::wstring line = ui::FromUtf8(UnreadableImageUtf8(c.problem));
    EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()), line);
    EXPECT_EQ(WindowText(Report().Lbl_Image.Handle()), path);
    EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()), L"");
    EXPECT_EQ(Report().List_Rows.RowCount(), 0);

    EmptyTheClipboard();
    PressKey(Report().List_Rows.Handle(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), line);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableImageTest,
    ::testing::Values(UnreadableCase{"UnknownFormat", L"notes.png", "<P>not a picture</P>",
                                     ImageProblem::kUnknownFormat},
                      UnreadableCase{"Damaged", L"damaged.png",
                                     std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'Z'),
                                     ImageProblem::kDamagedFile},
                      UnreadableCase{"Empty", L"0 bytes.jpg", "", ImageProblem::kEmptyFile},
                      UnreadableCase{"NotFound", L"not there.gif", std::nullopt,
                                     ImageProblem::kNotFound}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ReportWindowTest, AnImageThatChangedOnDiskGivesNewNumbersWithF5) {
    form.Memo1.SetAnsiText(kThreeColours);
    const std::wstring image = MakeHalfAndHalf();
    ShowForm();
    Drop(MakeDrop({image}));
    Choose(form.N12);
    ASSERT_EQ(Cells().at(0).at(4), L"50.0");
    // Three quarters white now.
    MakeBmp(L"half and half.bmp", LeftAndRight(4, 2, 1, kBlackPixel, kWhitePixel));
    PressKey(form.Memo1.Handle(), VK_F5);
    EXPECT_EQ(Cells().at(0).at(4), L"25.0") << "white text against a quarter black";
    EXPECT_EQ(Cells().at(1).at(4), L"75.0");
}

// Every frame an animated PNG plays counts, as its canvas shows it: black,
// then its right half white, then one more column white; 14 black pixels of
// 24, where the first frame alone would have been all black.
TEST_F(ReportWindowTest, AnAnimatedPngDroppedCountsEveryFrame) {
    constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    Apng apng;
    apng.base.width = 4;
    apng.base.height = 2;
    apng.frames = {{0, 0, 0, 0, RgbaPicture(4, 2, std::vector<std::uint32_t>(8, kBlack))},
                   {2, 0, 0, 0, RgbaPicture(2, 2, std::vector<std::uint32_t>(4, kWhite))},
                   {1, 0, 0, 1, RgbaPicture(1, 2, {kWhite, kWhite})}};
    const std::wstring image = folder.Path() + L"animation.png";
    ASSERT_TRUE(ui::WriteWholeFile(image, ApngFile(apng)));
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({image}));
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()),
              W("4 × 2 ピクセル、3 フレーム（全フレームを数えています）"));
    EXPECT_EQ(Cells().at(0).at(4), L"58.3") << "white text over the black pixels";
    EXPECT_EQ(Cells().at(1).at(4), L"41.6") << "black text over the white pixels, cut";
}

// The image's transparent pixels show the page's own colour, which the
// reader gives: a BGCOLOR typed into the editor counts the image again.
TEST_F(ReportWindowTest, TransparentPixelsShowThePageColourTheHtmlSets) {
    form.Memo1.SetAnsiText("<FONT COLOR=#FFFFFF>white</FONT>\r\n");
    const std::wstring image = folder.Path() + L"clear.png";
    ASSERT_TRUE(EncodeWithWic(image, GUID_ContainerFormatPng, Solid(4, 2, {0, 0, 0, 0}),
                              GUID_WICPixelFormat32bppBGRA));
    ShowForm();
    Drop(MakeDrop({image}));
    Choose(form.N12);
    ASSERT_EQ(Cells().at(0).at(2), L"1.00") << "white text over white";
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<BODY BGCOLOR=#000000>"));
    const DWORD typed = GetTickCount();
    while (GetTickCount() - typed < 5000 && Cells().at(0).at(2) != L"21.00") HandleMessagesFor(10);
    EXPECT_EQ(Cells().at(0), (std::vector<std::wstring>{L"white", L"#FFFFFF", L"21.00", L"21.00",
                                                        L"100.0", L"100.0", W("読める"), W("画像"),
                                                        W("本文"), L"1:35", L"", L""}));
}

// A report hidden while pages are made catches up when shown again.
TEST_F(ReportWindowTest, AHiddenReportCatchesUpWhenShown) {
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    Choose(form.N12);
    Drop(MakeDrop({MakeHalfAndHalf()}));
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<FONT COLOR=blue>b</FONT>"));
    Choose(form.N12);
    EXPECT_EQ(ColoursShown(),
              (std::vector<std::wstring>{L"#0000FF", L"#FFFFFF", L"#000000", L"#FF0000"}));
}

// Transparent pixels show the page colour the editor's <BODY> sets, as
// Chromium drew them under BGCOLOR=#336699 and under white; a new colour in
// the editor counts the image again once the typing pauses.
TEST_F(ReportWindowTest, TransparentPixelsShowThePageColourOfTheEditorsBody) {
    const std::wstring image = folder.Path() + L"clear.png";
    ASSERT_TRUE(EncodeWithWic(image, GUID_ContainerFormatPng,
                              LeftAndRight(4, 2, 2, {0, 0, 0, 128}, {0, 0, 0, 0}),
                              GUID_WICPixelFormat32bppBGRA));
    form.Memo1.SetAnsiText("<BODY BGCOLOR=#336699>text\r\n");
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({image}));
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(WindowText(Report().Lbl_Darkest.Handle()), L"#19334C");
    EXPECT_EQ(WindowText(Report().Lbl_Lightest.Handle()), L"#336699");
    EXPECT_EQ(Cells().at(0).at(6), W("読めない")) << "black text over the blues";

    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, -1);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<BODY STYLE=\"background-color: white\">text"));
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 5000 &&
           WindowText(Report().Lbl_Lightest.Handle()) != L"#FFFFFF") {
        HandleMessagesFor(10);
    }
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(WindowText(Report().Lbl_Darkest.Handle()), L"#7F7F7F");
    EXPECT_EQ(WindowText(Report().Lbl_Lightest.Handle()), L"#FFFFFF");
    EXPECT_EQ(Cells().at(0).at(6), W("読める")) << "black text over grey and white";
}

TEST_F(ReportWindowTest, AnImageNamedOutsideTheCodePageIsReportedOn) {
    TempFolder pictures(L"画像 한 é");
    SKIP_UNLESS_MADE(pictures);
    const std::wstring image = pictures.Path() + L"壁紙 한.bmp";
    ASSERT_TRUE(
        ui::WriteWholeFile(image, BmpFile(LeftAndRight(4, 2, 2, kBlackPixel, kWhitePixel), false)));
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({image}));
    EXPECT_EQ(WindowText(Report().Lbl_Image.Handle()), image);
    EXPECT_EQ(Cells().size(), 3u);
    EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()), ui::FromUtf8(WholeImageMeasuredUtf8()));
}

// The sample: the text in its colour over the image's own pixels.
TEST_F(ReportWindowTest, TheSampleShowsTheColourOverATileOfTheImage) {
    const Pixel navy{0x20, 0x30, 0x70};
    form.Memo1.SetAnsiText("<FONT COLOR=#FFFF00>yellow</FONT>\r\n");
    const std::wstring image = MakeBmp(L"navy.bmp", Solid(8, 8, navy));
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({image}));
    ASSERT_TRUE(WaitForCount());
    const HWND list = Report().List_Rows.Handle();
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    const int sampleWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const RECT sample{row.left + 1, row.top + 1, row.left + sampleWidth - 1, row.bottom - 1};
    const Snapshot shot(list);
    const int area = (sample.right - sample.left) * (sample.bottom - sample.top);
    const int tile = shot.Count(RGB(navy.red, navy.green, navy.blue), sample);
    int yellowish = 0;
    for (int y = sample.top; y < sample.bottom; ++y) {
        for (int x = sample.left; x < sample.right; ++x) {
            const COLORREF c = shot.At(x, y);
            yellowish += GetRValue(c) > 0xC0 && GetGValue(c) > 0xC0 && GetBValue(c) < 0x80;
        }
    }
    EXPECT_GT(tile, area / 2) << "the image behind the text";
    EXPECT_GT(yellowish, 10) << "the text in its colour";
    // The other cells are the list's own: no tile there.
    const RECT colour{sample.right + 2, sample.top, sample.right + 40, sample.bottom};
    EXPECT_EQ(shot.Count(RGB(navy.red, navy.green, navy.blue), colour), 0);
}

// Character references show as the characters the browser draws, whether
// the code page holds them (1252) or not (932, where the tree keeps them as
// written); one outside both, and a surrogate pair, too.
TEST_F(ReportWindowTest, TheSampleShowsCharacterReferencesAsDrawn) {
    form.Memo1.SetAnsiText("<FONT COLOR=red>&#8364;uro &copy; &#x1F600;&amp;</FONT>\r\n");
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({MakeHalfAndHalf()}));
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].at(0), L"\u20ACuro \u00A9 \U0001F600&");
}

// Runs as the page's reader gives them: each sample in its colour over its
// own backing, the new columns, and what the page asked for that was not read.
TEST_F(ReportWindowTest, ShowsEachRunOverItsBackingWithItsPlace) {
    const Pixel white{0xFF, 0xFF, 0xFF};
    const std::wstring image = MakeBmp(L"white.bmp", Solid(8, 8, white));
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({image}));
    PageColours page;
    const auto add = [&](Rgba colour, Backing backing, bool large, std::size_t line) {
        TextRun& run = page.runs.emplace_back();
        run.colour = colour;
        run.backing = backing;
        run.large = large;
        run.sample = "Ab";
        run.line = line;
        run.column = 5;
    };
    add({0xFF, 0xFF, 0x00, 255}, {Backing::Kind::kOpaque, {0x20, 0x40, 0x80, 255}}, false, 12);
    add({0xFF, 0xFF, 0xFF, 255}, {Backing::Kind::kTranslucentOverImage, {0, 0, 0, 0x80}}, true, 3);
    add({0, 0, 0, 255}, {Backing::Kind::kUnmeasured, {}}, false, 7);
    page.unread = {Unread::kImportedStyleSheet, Unread::kScript};
    Report().SetPage(page);
    app.ProcessMessages();

    EXPECT_EQ(Cells(),
              (Table{
                  {L"Ab", L"#FFFF00", L"9.28", L"9.28", L"100.0", L"100.0", W("読める"), L"#204080",
                   W("本文"), L"12:5", L"", L""},
                  {L"Ab", L"#FFFFFF", L"4.00", L"4.00", L"0.0", L"100.0", W("読める"),
                   W("画像+半透明"), W("大きな文字"), L"3:5", L"", L""},
                  {L"Ab", L"#000000", L"-", L"-", L"-", L"-", W("測れない（要素の背景画像）"),
                   W("測定なし"), W("本文"), L"7:5", L"-", L"-"},
              }));
    EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()),
              W("読めないため数に入っていないもの: @import のスタイルシート、スクリプト。") +
                  ui::FromUtf8(WholeImageMeasuredUtf8()));
    // A page that asks a media query: the size it was answered for follows.
    page.mediaAnsweredFor = ViewportSize{1280, 720};
    Report().SetPage(page);
    app.ProcessMessages();
    EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()),
              W("読めないため数に入っていないもの: @import のスタイルシート、スクリプト。"
                "@media は幅 1280、高さ 720 の画面として判断しています。") +
                  ui::FromUtf8(WholeImageMeasuredUtf8()));

    const HWND list = Report().List_Rows.Handle();
    const int sampleWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const auto sampleCell = [&](int row) {
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
        return RECT{bounds.left + 1, bounds.top + 1, bounds.left + sampleWidth - 1,
                    bounds.bottom - 1};
    };
    const Snapshot shot(list);
    const auto area = [](const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); };
    // The opaque backing fills the cell, the image does not show.
    const RECT opaque = sampleCell(0);
    EXPECT_GT(shot.Count(RGB(0x20, 0x40, 0x80), opaque), area(opaque) / 2);
    EXPECT_EQ(shot.Count(RGB(0xFF, 0xFF, 0xFF), opaque), 0);
    EXPECT_GT(shot.Count(RGB(0xFF, 0xFF, 0x00), opaque), 10) << "the text in its colour";
    // Black at half strength over the white image: mid grey, the white text on it.
    const RECT scrim = sampleCell(1);
    int grey = 0;
    for (int y = scrim.top; y < scrim.bottom; ++y) {
        for (int x = scrim.left; x < scrim.right; ++x) {
            const COLORREF c = shot.At(x, y);
            grey += GetRValue(c) >= 0x7D && GetRValue(c) <= 0x81 && GetGValue(c) == GetRValue(c);
        }
    }
    EXPECT_GT(grey, area(scrim) / 2);
    EXPECT_GT(shot.Count(RGB(0xFF, 0xFF, 0xFF), scrim), 10) << "the text in its colour";
}

}  // namespace
}  // namespace tintframe::testing

namespace tintframe::testing {
namespace {

// A large picture is counted on a thread of its own: the page is made at
// once, the window keeps answering, the report says it is counting and shows
// its progress, and a new drop stops the old count.
TEST_F(ReportWindowTest, ALargeCountLeavesTheWindowFreeAndANewDropStopsIt) {
    const std::wstring large = folder.Path() + L"large.png";
    ASSERT_TRUE(EncodeBlackAndWhiteWithWic(large, GUID_ContainerFormatPng, 12000, 12000,
                                           [](UINT x, UINT y) { return (x + y) % 2 == 0; }));
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    // The window's answers to messages sent for `ms` milliseconds, sorted.
    // While `whileCounting`, only as long as the count goes on.
    const auto answers = [&](DWORD ms, bool& barShown, bool whileCounting) {
        std::vector<DWORD> took;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms && (!whileCounting || Report().Counting())) {
            const DWORD sent = GetTickCount();
            SendMessageW(Report().Handle(), WM_NULL, 0, 0);
            app.ProcessMessages();
            took.push_back(GetTickCount() - sent);
            barShown = barShown || IsWindowVisible(Report().Prg_Count.Handle());
            Sleep(5);
        }
        std::sort(took.begin(), took.end());
        return took;
    };
    bool barShown = false;
    const std::vector<DWORD> idle = answers(300, barShown, false);
    const DWORD dropped = GetTickCount();
    Drop(MakeDrop({large}));
    EXPECT_LT(GetTickCount() - dropped, 500u) << "the page is made without waiting";
    EXPECT_EQ(desktop.launches.size(), 1u);
    ASSERT_TRUE(Report().Counting());
    EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()), ui::FromUtf8(CountingUtf8()));
    EXPECT_EQ(Report().List_Rows.RowCount(), 0);

    // The window answers every message at once while the count goes on
    // (once it has painted what the drop changed).
    app.ProcessMessages();
    const std::vector<DWORD> counting = answers(600, barShown, true);
    // On a machine shared by many, any thread may stall now and then: the
    // typical answer is held to 100 ms, and no answer may wait seconds, as
    // it would for a window that counts on its own thread.
    // An idle machine counts it in well under a second; the answers are
    // those given while it counted.
    ASSERT_GE(counting.size(), 10u) << "a count of 144 million pixels takes longer than a moment";
    EXPECT_LT(counting[counting.size() / 2], 100u);
    EXPECT_LT(counting.back(), 3000u) << "the window froze";
    std::printf("answers while counting: median %lu ms, slowest %lu ms (idle: slowest %lu ms)\n",
                counting[counting.size() / 2], counting.back(), idle.empty() ? 0 : idle.back());
    EXPECT_TRUE(barShown) << "a count longer than a moment shows its progress";

    // A new drop: the old count is dropped, the new one's rows come.
    const std::wstring small = MakeHalfAndHalf();
    if (!Report().Counting()) Drop(MakeDrop({large}));
    ASSERT_TRUE(Report().Counting());
    Drop(MakeDrop({small}));
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(WindowText(Report().Lbl_Image.Handle()), small);
    EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()), W("4 × 2 ピクセル"));
    EXPECT_EQ(Cells().at(0).at(4), L"50.0");
    EXPECT_FALSE(IsWindowVisible(Report().Prg_Count.Handle()));
    HandleMessagesFor(200);
    EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()), W("4 × 2 ピクセル"))
        << "the old count never lands";

    // Closing the report stops a count; shown again, it counts afresh.
    Drop(MakeDrop({large}));
    ASSERT_TRUE(Report().Counting());
    SendMessageW(Report().Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Report().Counting());
    Choose(form.N12);
    EXPECT_TRUE(Report().Counting());
}

// A phone photo stored 6000 x 2000 with Orientation 6: the size line says,
// as soon as the header is read and while the decoder still works, the
// size Chromium shows (turned a quarter), and the bar appears within a
// moment of the count starting, though no row has come yet.
TEST_F(ReportWindowTest, APhonePhotoShowsItsTurnedSizeAtOnceAndTheBarWithinAMoment) {
    const std::wstring stored = folder.Path() + L"stored.jpg";
    ASSERT_TRUE(EncodeWithWic(stored, GUID_ContainerFormatJpeg,
                              LeftAndRight(6000, 2000, 3000, kBlackPixel, kWhitePixel),
                              GUID_WICPixelFormat24bppBGR));
    const std::wstring photo = folder.Path() + L"phone photo.jpg";
    ASSERT_TRUE(ui::WriteWholeFile(photo, WithExifOrientation(ReadFileBytes(stored), 6)));
    form.Memo1.SetAnsiText(kThreeColours);
    ShowForm();
    Choose(form.N12);
    const DWORD dropped = GetTickCount();
    Drop(MakeDrop({photo}));
    // The drop has written and opened the page and started the count.
    const DWORD counting = GetTickCount();
    std::optional<DWORD> sized;
    std::optional<DWORD> bar;
    while (Report().Counting() && GetTickCount() - dropped < 20000) {
        app.ProcessMessages();
        if (!sized && WindowText(Report().Lbl_Size.Handle()) == W("2000 × 6000 ピクセル")) {
            sized = GetTickCount() - counting;
        }
        if (!bar && IsWindowVisible(Report().Prg_Count.Handle())) bar = GetTickCount() - counting;
        Sleep(1);
    }
    ASSERT_TRUE(WaitForCount());
    std::printf(
        "phone photo: page and count started after %lu ms, then the size line after "
        "%lu ms, the bar after %lu ms, counted after %lu ms\n",
        counting - dropped, sized.value_or(0), bar.value_or(0), GetTickCount() - counting);
    ASSERT_TRUE(sized) << "the size line while the count went on";
    ASSERT_TRUE(bar) << "the bar while the count went on";
    // Within 150 ms of the count starting; a machine shared by many may run
    // the timer late.
    EXPECT_LE(*bar, 150u + 100u);
    EXPECT_LT(*sized, *bar + 100u) << "the size comes with the header, before the rows";
    EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()), W("2000 × 6000 ピクセル"));
    EXPECT_EQ(Cells().at(0).at(4), L"50.0") << "white text over half black";
}

// A JPEG cut short is counted as Chromium draws it, and the line says the
// file is incomplete; what is missing counts as the page colour.
TEST_F(ReportWindowTest, AHalfDownloadedJpegIsCountedAndSaidToBeIncomplete) {
    const std::string whole(reinterpret_cast<const char*>(kWholeChromaGradient),
                            sizeof kWholeChromaGradient);
    const std::wstring cut = folder.Path() + L"half downloaded.jpg";
    // Chromium drew its first 24 rows of 64.
    ASSERT_TRUE(ui::WriteWholeFile(cut, whole.substr(0, 345)));
    form.Memo1.SetAnsiText("<FONT COLOR=#FFFFFF>white</FONT>");
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({cut}));
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(WindowText(Report().Lbl_Size.Handle()), W("64 × 64 ピクセル"));
    EXPECT_EQ(WindowText(Report().Lbl_Message.Handle()),
              ui::FromUtf8(CutImageUtf8(false)) + ui::FromUtf8(WholeImageMeasuredUtf8()));
    // White text: 1:1 against the white page below the 24 rows drawn, which
    // run from white to #A2A2A2 (under 3:1); the decoder's mid-grey there
    // would have reached 3:1.
    ASSERT_EQ(Report().Rows().size(), 1u);
    const LegibilityRow& row = Report().Rows()[0];
    EXPECT_EQ(row.pixelCount, 64u * 64u);
    EXPECT_EQ(row.pixelsAt3, 0u) << "the page below what was drawn, not grey";
    EXPECT_EQ(row.lowestRatio, 1.0);
    EmptyTheClipboard();
    PressKey(Report().List_Rows.Handle(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText().rfind(ui::FromUtf8(CutImageUtf8(false)) + L"\r\n", 0), 0u)
        << "the copy says it too";
}

// 10 MiB in the editor, as a pasted page may be: a pause in the typing
// reads the page without holding up the window, an edit made meanwhile
// drops that read, and the rows that land are those of the last text.
TEST_F(ReportWindowTest, ALargeTextIsReadAsideAndOnlyTheLastTextsRowsLand) {
    const std::string body = DefaultEditorText();
    std::string text;
    while (text.size() < (std::size_t{10} << 20)) text += body;
    form.Memo1.SetAnsiText(text);
    ShowForm();
    Choose(form.N12);
    Drop(MakeDrop({MakeHalfAndHalf()}));
    ASSERT_TRUE(WaitForCount());
    const auto shows = [&](Rgba colour) {
        return std::any_of(Report().Rows().begin(), Report().Rows().end(),
                           [&](const LegibilityRow& row) { return row.run.colour == colour; });
    };
    ASSERT_GT(Report().Rows().size(), 100u);
    constexpr Rgba kTyped{0x01, 0x02, 0x03, 255};
    constexpr Rgba kRetyped{0x04, 0x05, 0x06, 255};
    ASSERT_FALSE(shows(kTyped));
    ASSERT_FALSE(shows(kRetyped));

    // How long each turn of the program's loop takes, answering a message
    // sent to the window, until `done`; sorted. Whether `kTyped` ever showed.
    bool typedShown = false;
    const auto answers = [&](const std::function<bool()>& done) {
        std::vector<DWORD> took;
        const DWORD start = GetTickCount();
        while (!done() && GetTickCount() - start < 20000) {
            const DWORD sent = GetTickCount();
            SendMessageW(form.Handle(), WM_NULL, 0, 0);
            app.ProcessMessages();
            took.push_back(GetTickCount() - sent);
            typedShown = typedShown || shows(kTyped);
            Sleep(5);
        }
        std::sort(took.begin(), took.end());
        return took;
    };
    const HWND editor = form.Memo1.Handle();
    const auto type = [&](DWORD from, DWORD to, const wchar_t* typed) {
        SendMessageW(editor, EM_SETSEL, from, to);
        SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
    };
    const std::wstring typed = L"<FONT COLOR=#010203>a</FONT>";
    type(0, 0, typed.c_str());
    // The pause ends and the read begins; typing on drops it.
    const std::vector<DWORD> paused = answers([&] { return Report().ReadingPage(); });
    ASSERT_TRUE(Report().ReadingPage());
    type(12, 19, L"#040506");
    EXPECT_FALSE(Report().ReadingPage()) << "the edit drops the read of the text before it";
    std::vector<DWORD> reading =
        answers([&] { return shows(kRetyped) && !Report().ReadingPage() && !Report().Counting(); });
    ASSERT_TRUE(shows(kRetyped)) << "the last text's rows land";
    EXPECT_FALSE(typedShown) << "the superseded text's rows never show";
    EXPECT_FALSE(shows(kTyped));
    reading.insert(reading.end(), paused.begin(), paused.end());
    std::sort(reading.begin(), reading.end());
    ASSERT_GE(reading.size(), 10u);
    std::printf("answers while reading 10 MiB: median %lu ms, slowest %lu ms\n",
                reading[reading.size() / 2], reading.back());
    // The window's own share is the copy of the text; a read on its
    // thread would hold it for half a second and more.
    EXPECT_LT(reading[reading.size() / 2], 100u);
    EXPECT_LT(reading.back(), 300u) << "the window waited for the read";

    // 提案色を使う right after an edit, before the pause ends: the rows are
    // made afresh from the text as it is, so the places rewritten are those
    // of this text, not of the one read before the edit.
    const std::vector<LegibilityRow>& rows = Report().Rows();
    const auto retyped = std::find_if(rows.begin(), rows.end(), [&](const LegibilityRow& row) {
        return row.run.colour == kRetyped;
    });
    ASSERT_NE(retyped, rows.end());
    ASSERT_TRUE(retyped->advice);
    const std::wstring suggested = ui::FromUtf8(HexText(retyped->advice->colour.colour));
    const int chosen = static_cast<int>(retyped - rows.begin());
    Report().List_Rows.SelectRows({&chosen, 1}, chosen);
    app.ProcessMessages();
    ASSERT_TRUE(Report().Btn_UseColour.Enabled());
    type(0, 0, L"<B>bold</B>");
    Click(Report().Btn_UseColour);
    EXPECT_EQ(
        form.Memo1.WideText().substr(0, 40),
        (L"<B>bold</B><FONT COLOR=" + suggested + L">a</FONT>" + ui::FromAnsi(body)).substr(0, 40));

    // Closing the report drops a read under way; shown again, it reads
    // afresh, and the program ends with that read under way.
    type(0, 0, L" ");
    answers([&] { return Report().ReadingPage(); });
    ASSERT_TRUE(Report().ReadingPage());
    SendMessageW(Report().Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Report().ReadingPage());
    Choose(form.N12);
    EXPECT_TRUE(Report().ReadingPage());
}

}  // namespace
}  // namespace tintframe::testing
