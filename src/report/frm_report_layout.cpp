// The legibility report's form description: every position, caption and setting in one place.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "legibility/measure/report_text.h"
#include "report/frm_report.h"

namespace tintframe {

using namespace ui;

void TFrm_report::LayOut(HWND owner) {
    const FontDescription font{"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET};
    CreateWindowFrom({.clientSize = {700, 500}, .caption = "読みやすさ", .font = font}, owner);

    Lbl_Image.AutoSize = false;
    Lbl_Image.ShowsPath = true;
    for (Label* value : {&Lbl_Size, &Lbl_Darkest, &Lbl_Lightest, &Lbl_Message}) {
        value->AutoSize = false;
    }
    const std::array<ControlPlacement, 18> controls{{
        {Lbl_ImageCaption, {{8, 8, 0, 0}, "画像:"}},
        {Lbl_Image, {{96, 8, 596, 12}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {Lbl_SizeCaption, {{8, 26, 0, 0}, "大きさ:"}},
        {Lbl_Size, {{96, 26, 400, 12}, ""}},
        {Lbl_DarkestCaption, {{8, 44, 0, 0}, "最も暗い色:"}},
        {Lbl_Darkest, {{96, 44, 80, 12}, ""}},
        {Lbl_LightestCaption, {{200, 44, 0, 0}, "最も明るい色:"}},
        {Lbl_Lightest, {{288, 44, 80, 12}, ""}},
        {Lbl_Message, {{8, 62, 684, 12}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {List_Rows, {{4, 80, 692, 180}, "", kAnchorLeft | kAnchorTop | kAnchorRight, 0}},
        // What to do for the selected row, and whether the map shows.
        {Btn_UseColour, {{4, 266, 116, 24}, "提案色を使う(&U)", kAnchorLeftTop, 1}},
        {Btn_CopyBacking, {{124, 266, 116, 24}, "下地をコピー(&B)", kAnchorLeftTop, 2}},
        {Chk_Map, {{252, 269, 80, 18}, "地図(&M)", kAnchorLeftTop, 3}},
        // Only for a page the browser laid out (ライブ表示).
        {Chk_Marks, {{336, 269, 150, 18}, "ページに印を付ける(&K)", kAnchorLeftTop, 4}},
        // The list and the map share what the window grows by, as the bar
        // between them says; without the map, the list takes it all.
        {Split_Map, {{4, 290, 692, 6}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {Pane_Map, {{4, 296, 692, 168}, "", kAnchorAll}},
        {Btn_Copy, {{604, 470, 88, 24}, "コピー(&C)", kAnchorRight | kAnchorBottom, 5}},
        // Shown while a count takes more than a moment.
        {Prg_Count, {{8, 474, 300, 16}, "", kAnchorLeft | kAnchorBottom}},
    }};
    AddControls(controls);

    const auto widest = [](ReportColumn column) { return WidestCellsUtf8(column); };
    const std::array<std::vector<std::string>, 11> cells{
        widest(ReportColumn::kColour),          widest(ReportColumn::kLowestRatio),
        widest(ReportColumn::kHighestRatio),    widest(ReportColumn::kShareAt45),
        widest(ReportColumn::kShareAt3),        widest(ReportColumn::kVerdict),
        widest(ReportColumn::kBacking),         widest(ReportColumn::kSize),
        widest(ReportColumn::kPlace),           widest(ReportColumn::kSuggestedColour),
        widest(ReportColumn::kSuggestedBacking)};
    // Each as wide as its title or its widest cell: together they fit a
    // screen 1280 pixels wide at 96 dots per inch.
    const auto column = [&](ReportColumn which, ListColumn::Align align) {
        return ListColumn(ColumnTitleUtf8(which), 0, align, cells[static_cast<std::size_t>(which)]);
    };
    constexpr auto kLeft = ListColumn::Align::kLeft;
    constexpr auto kRight = ListColumn::Align::kRight;
    const std::array<ListColumn, 12> columns{{
        {"見本", 80},
        column(ReportColumn::kColour, kLeft),
        column(ReportColumn::kLowestRatio, kRight),
        column(ReportColumn::kHighestRatio, kRight),
        column(ReportColumn::kShareAt45, kRight),
        column(ReportColumn::kShareAt3, kRight),
        column(ReportColumn::kVerdict, kLeft),
        column(ReportColumn::kBacking, kLeft),
        column(ReportColumn::kSize, kLeft),
        column(ReportColumn::kPlace, kRight),
        column(ReportColumn::kSuggestedColour, kLeft),
        column(ReportColumn::kSuggestedBacking, kLeft),
    }};
    List_Rows.SetColumns(columns);
    // Body text as a browser sets it by default, 16 pixels.
    sampleFont_ = Font({font.face, -16, font.charset});
    List_Rows.SetRowHeight(24);
    List_Rows.CellText = [this](int row, int column) { return List_RowsCellText(row, column); };
    List_Rows.OnColumnClick = [this](int column) { List_RowsColumnClick(column); };
    List_Rows.OnDrawCell = [this](Canvas& canvas, int row, int column, const RECT& cell) {
        return List_RowsDrawCell(canvas, row, column, cell);
    };
    Btn_Copy.OnClick = [this] { Btn_CopyClick(); };
    List_Rows.OnSelectionChanged = [this] { List_RowsSelectionChanged(); };
    List_Rows.OnOpen = [this](int row) { List_RowsOpen(row); };
    List_Rows.OnHotCell = [this](int row, int column) { List_RowsHotCell(row, column); };
    // The map shows until the user turns it off.
    Chk_Map.SetChecked(true);
    Chk_Map.OnClick = [this] { Chk_MapClick(); };
    Chk_Marks.OnClick = [this] { Chk_MarksClick(); };
    Btn_UseColour.OnClick = [this] { Btn_UseColourClick(); };
    Btn_CopyBacking.OnClick = [this] { Btn_CopyBackingClick(); };
    // A map is drawn once the window stops changing size.
    Timer_Map.Interval = 60;
    Timer_Map.OnTimer = [this] { ShowMap(); };
    AddTimer(Timer_Map);
    // Due a little before 150 ms, so the bar is up by then though the timer runs late.
    Timer_Bar.Interval = 120;
    Timer_Bar.OnTimer = [this] {
        if (Counting()) Prg_Count.SetShown(true);
    };
    AddTimer(Timer_Bar);
    Pane_Map.OnResized = [this] { Timer_Map.Restart(); };
    Split_Map.OnDrag = [this](int by) { Split_MapDrag(by); };

    const std::array<ShortcutLine, 2> shortcuts{{
        {'C', ssCtrl, [this] { CopyKey(); }},
        {VK_ESCAPE, 0, [this] { CloseByUser(); }},
    }};
    SetShortcuts(shortcuts);

    SetDesignedClientSize({700, 500});
    // First as wide as every column with the list's edges and a scroll
    // bar beside the rows, where the screen has room; the anchored list
    // and lines widen with the window. Where it has not, a window as wide
    // as the screen would hide the main window: the designed width.
    RECT list{};
    GetWindowRect(List_Rows.Handle(), &list);
    const int wanted =
        List_Rows.ColumnsWidth() + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
    RECT window{};
    GetWindowRect(Handle(), &window);
    const int width = window.right - window.left + wanted - (list.right - list.left);
    if (wanted > list.right - list.left && width <= ScreenWorkArea().width) {
        SetWindowPos(Handle(), nullptr, 0, 0, width, window.bottom - window.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Never so small that the summary, five rows, the buttons under them, a
    // strip of the map and the button below do not show.
    SetMinimumSize(FrameSizeFor(ScaleSize({504, 296 + 24 + (500 - 464)}, TextHeight())));
}

}  // namespace tintframe
