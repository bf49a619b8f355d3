// The legibility report's form description: every position, caption and setting in one place.
#include <array>

#include "legibility/measure/report_text.h"
#include "report/frm_report.h"

namespace tintframe {

using namespace ui;

void TFrm_report::LayOut(HWND owner) {
    const FontDescription font{"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET};
    CreateWindowFrom({.clientSize = {700, 320}, .caption = "読みやすさ", .font = font}, owner);

    Lbl_Image.AutoSize = false;
    Lbl_Image.ShowsPath = true;
    for (Label* value : {&Lbl_Size, &Lbl_Darkest, &Lbl_Lightest, &Lbl_Message}) {
        value->AutoSize = false;
    }
    const std::array<ControlPlacement, 12> controls{{
        {Label1, {{8, 8, 0, 0}, "画像:"}},
        {Lbl_Image, {{96, 8, 596, 12}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {Label2, {{8, 26, 0, 0}, "大きさ:"}},
        {Lbl_Size, {{96, 26, 400, 12}, ""}},
        {Label3, {{8, 44, 0, 0}, "最も暗い色:"}},
        {Lbl_Darkest, {{96, 44, 80, 12}, ""}},
        {Label4, {{200, 44, 0, 0}, "最も明るい色:"}},
        {Lbl_Lightest, {{288, 44, 80, 12}, ""}},
        {Lbl_Message, {{8, 62, 684, 12}, "", kAnchorLeft | kAnchorTop | kAnchorRight}},
        {ListView1, {{4, 80, 692, 204}, "", kAnchorAll, 0}},
        {Btn_Copy, {{604, 290, 88, 24}, "コピー(&C)", kAnchorRight | kAnchorBottom, 1}},
        // Shown while a count takes more than a moment.
        {Prg_Count, {{8, 294, 300, 16}, "", kAnchorLeft | kAnchorBottom}},
    }};
    AddControls(controls);

    // Widened where the title or the widest cell would not fit.
    const std::array<ListColumn, 10> columns{{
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

    const std::array<ShortcutLine, 2> shortcuts{{
        {'C', ssCtrl, [this] { CopyKey(); }},
        {VK_ESCAPE, 0, [this] { CloseByUser(); }},
    }};
    SetShortcuts(shortcuts);

    SetDesignedClientSize({700, 320});
    // Never so small that the summary, five rows and the button do not show.
    const int top = ScaleLength(80, TextHeight());
    const int below = ScaleLength(320 - 284, TextHeight());
    SetMinimumSize(
        FrameSizeFor({ScaleLength(504, TextHeight()), top + ListView1.HeightForRows(5) + below}));
}

}  // namespace tintframe
