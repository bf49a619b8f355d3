// The legibility report's form description: every position, caption and setting in one place.
#include <array>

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
    const std::array<ControlPlacement, 16> controls{{
        {Label1, {{8, 8, 0, 0}, "画像:"}},
        {Lbl_Image, {{96, 8, 596, 12}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {Label2, {{8, 26, 0, 0}, "大きさ:"}},
        {Lbl_Size, {{96, 26, 400, 12}, ""}},
        {Label3, {{8, 44, 0, 0}, "最も暗い色:"}},
        {Lbl_Darkest, {{96, 44, 80, 12}, ""}},
        {Label4, {{200, 44, 0, 0}, "最も明るい色:"}},
        {Lbl_Lightest, {{288, 44, 80, 12}, ""}},
        {Lbl_Message, {{8, 62, 684, 12}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {ListView1, {{4, 80, 692, 180}, "", kAnchorLeft | kAnchorTop | kAnchorRight, 0}},
        // What to do for the selected row, and whether the map shows.
        {Btn_UseColour, {{4, 266, 116, 24}, "提案色を使う(&U)", kAnchorLeftTop, 1}},
        {Btn_CopyBacking, {{124, 266, 116, 24}, "下地をコピー(&B)", kAnchorLeftTop, 2}},
        {Chk_Map, {{252, 269, 80, 18}, "地図(&M)", kAnchorLeftTop, 3}},
        // The map takes what the window grows by; without it, the list does.
        {Pane_Map, {{4, 296, 692, 168}, "", kAnchorAll}},
        {Btn_Copy, {{604, 470, 88, 24}, "コピー(&C)", kAnchorRight | kAnchorBottom, 4}},
        // Shown while a count takes more than a moment.
        {Prg_Count, {{8, 474, 300, 16}, "", kAnchorLeft | kAnchorBottom}},
    }};
    AddControls(controls);

    // Widened where the title or the widest cell would not fit.
    const std::array<ListColumn, 12> columns{{
        {"見本", 80},
        {ColumnTitleUtf8(ReportColumn::kColour), 64, ListColumn::Align::kLeft, "#FFFFFF"},
        {ColumnTitleUtf8(ReportColumn::kLowestRatio), 112, ListColumn::Align::kRight, "21.00"},
        {ColumnTitleUtf8(ReportColumn::kHighestRatio), 112, ListColumn::Align::kRight, "21.00"},
        {ColumnTitleUtf8(ReportColumn::kShareAt45), 122, ListColumn::Align::kRight, "100.0"},
        {ColumnTitleUtf8(ReportColumn::kShareAt3), 116, ListColumn::Align::kRight, "100.0"},
        {ColumnTitleUtf8(ReportColumn::kVerdict), 90, ListColumn::Align::kLeft,
         VerdictUtf8(Verdict::kLargeTextOnly)},
        {ColumnTitleUtf8(ReportColumn::kBacking), 84, ListColumn::Align::kLeft, "画像+半透明"},
        {ColumnTitleUtf8(ReportColumn::kSize), 76, ListColumn::Align::kLeft, "大きな文字"},
        {ColumnTitleUtf8(ReportColumn::kPlace), 56, ListColumn::Align::kRight, "9999:999"},
        {ColumnTitleUtf8(ReportColumn::kSuggestedColour), 88, ListColumn::Align::kLeft,
         "#FFFFFF (大きな文字なら)"},
        {ColumnTitleUtf8(ReportColumn::kSuggestedBacking), 96, ListColumn::Align::kLeft,
         "rgba(255,255,255,0.537)"},
    }};
    ListView1.SetColumns(columns);
    // Body text as a browser sets it by default, 16 pixels.
    sampleFont_ = Font({font.face, -16, font.charset});
    ListView1.SetRowHeight(24);
    ListView1.CellText = [this](int row, int column) { return ListView1CellText(row, column); };
    ListView1.OnColumnClick = [this](int column) { ListView1ColumnClick(column); };
    ListView1.OnDrawCell = [this](Canvas& canvas, int row, int column, const RECT& cell) {
        return ListView1DrawCell(canvas, row, column, cell);
    };
    Btn_Copy.OnClick = [this] { Btn_CopyClick(); };
    ListView1.OnSelectionChanged = [this] { ListView1SelectionChanged(); };
    ListView1.OnOpen = [this](int row) { ListView1Open(row); };
    ListView1.OnHotCell = [this](int row, int column) { ListView1HotCell(row, column); };
    // The map shows until the user turns it off.
    Chk_Map.SetChecked(true);
    Chk_Map.OnClick = [this] { Chk_MapClick(); };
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

    const std::array<ShortcutLine, 2> shortcuts{{
        {'C', ssCtrl, [this] { CopyKey(); }},
        {VK_ESCAPE, 0, [this] { CloseByUser(); }},
    }};
    SetShortcuts(shortcuts);

    SetDesignedClientSize({700, 500});
    // Never so small that the summary, five rows, the buttons under them, a
    // strip of the map and the button below do not show.
    SetMinimumSize(FrameSizeFor(ScaleSize({504, 296 + 24 + (500 - 464)}, TextHeight())));
}

}  // namespace tintframe
