#include "report/frm_report.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "legibility/measure/report_text.h"
#include "ui/clipboard.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

// The list's first column shows the sample; the others are the report's own.
constexpr int kSampleColumn = 0;

ReportColumn ReportColumnOf(int listColumn) {
    return static_cast<ReportColumn>(listColumn - 1);
}

std::wstring SizeText(std::size_t width, std::size_t height) {
    return std::to_wstring(width) + L" × " + std::to_wstring(height);
}

}  // namespace

TFrm_report::TFrm_report(ui::Form& owner) : Form(owner.App(), owner.Services()) {
    LayOut(owner.Handle());
    ShowSummary();
}

std::optional<LRESULT> TFrm_report::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Closed by the user, the report goes out of sight and keeps its place;
    // a count under way stops.
    if (message == WM_CLOSE && !InModalState()) {
        CloseByUser();
        return 0;
    }
    if (message == kCountProgressMessage) {
        CountProgress(wParam, lParam);
        return 0;
    }
    if (message == kCountDoneMessage) {
        CountDone(wParam);
        return 0;
    }
    return std::nullopt;
}

void TFrm_report::CloseByUser() {
    count_.Cancel();
    Prg_Count.SetShown(false);
    Hide();
    if (OnClosed) OnClosed();
}

void TFrm_report::SetColours(std::vector<Rgb> colours) {
    colours_ = std::move(colours);
    MakeRows();
    ShowSummary();
}

void TFrm_report::MakeRows() {
    rows_.clear();
    if (image_.histogram) rows_ = LegibilityRows(*image_.histogram, colours_);
    if (sortColumn_) SortRowsShown();
    ListView1.SetRowCount(static_cast<int>(rows_.size()));
}

void TFrm_report::SortRowsShown() {
    const bool descending = descending_;
    if (*sortColumn_ != kSampleColumn) {
        SortRows(rows_, ReportColumnOf(*sortColumn_),
                 descending ? SortDirection::kDescending : SortDirection::kAscending);
        return;
    }
    // The samples stand for the colours as they came in the HTML.
    std::unordered_map<std::uint32_t, std::size_t> place;
    for (std::size_t i = 0; i < colours_.size(); ++i) place.emplace(Packed(colours_[i]), i);
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const LegibilityRow& a, const LegibilityRow& b) {
                         const std::size_t first = place[Packed(a.colour)];
                         const std::size_t second = place[Packed(b.colour)];
                         return descending ? second < first : first < second;
                     });
}

void TFrm_report::ShowSummary() {
    Lbl_Image.SetText(imagePath_);
    std::wstring size, darkest, lightest, message;
    if (imagePath_.empty()) {
        message =
            ui::FromUtf8("画像をドロップするか開くと、文字の色ごとの読みやすさがここに出ます。");
    } else if (image_.problem) {
        message = ui::FromUtf8(UnreadableImageUtf8(*image_.problem));
    } else if (Counting()) {
        message = ui::FromUtf8(CountingUtf8());
    } else if (image_.histogram) {
        if (!image_.notShown) {
            size = SizeText(image_.width, image_.height) + ui::FromUtf8(" ピクセル");
            if (image_.frames > 1) {
                size += ui::FromUtf8("、") + std::to_wstring(image_.frames) +
                        ui::FromUtf8(" フレーム（全フレームを数えています）");
            }
        }
        darkest = ui::FromUtf8(HexText(image_.histogram->Darkest()));
        lightest = ui::FromUtf8(HexText(image_.histogram->Lightest()));
        if (image_.notShown) {
            message = ui::FromUtf8(NotShownFormatUtf8());
        } else if (rows_.empty()) {
            message = ui::FromUtf8("HTMLに表示される文字がありません。");
        }
    }
    Lbl_Size.SetText(size);
    Lbl_Darkest.SetText(darkest);
    Lbl_Lightest.SetText(lightest);
    Lbl_Message.SetText(message);
    // What CopyText gives: a line for an unreadable image, else the table.
    Btn_Copy.SetEnabled(image_.problem || image_.histogram);
}

std::wstring TFrm_report::CopyText(const std::vector<int>& shownRows) const {
    if (image_.problem) return ui::FromUtf8(UnreadableImageUtf8(*image_.problem));
    if (!image_.histogram) return {};
    // Bare titles would tell nothing: the line the window shows instead.
    if (rows_.empty()) return Lbl_Message.Text();
    std::vector<LegibilityRow> chosen;
    for (const int row : shownRows) {
        if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) {
            chosen.push_back(rows_[static_cast<std::size_t>(row)]);
        }
    }
    const std::wstring table = ui::FromUtf8(ReportTsvUtf8(chosen.empty() ? rows_ : chosen));
    if (image_.notShown) return ui::FromUtf8(NotShownFormatUtf8()) + L"\r\n" + table;
    return table;
}

void TFrm_report::Btn_CopyClick() {
    const std::wstring text = CopyText();
    if (!text.empty()) ui::CopyToClipboard(Handle(), text);
}

void TFrm_report::CopyKey() {
    const std::wstring text = CopyText(ListView1.SelectedRows());
    if (!text.empty()) ui::CopyToClipboard(Handle(), text);
}

void TFrm_report::ListView1ColumnClick(int column) {
    // A second click on the same title turns the order round.
    descending_ = sortColumn_ == column && !descending_;
    sortColumn_ = column;
    // The rows as shown are sorted again, so rows that tie keep the order
    // of the sort before.
    SortRowsShown();
    ListView1.Refresh();
    ListView1.SetSortMark(column, descending_ ? ui::ListView::SortMark::kDescending
                                              : ui::ListView::SortMark::kAscending);
}

std::wstring TFrm_report::ListView1CellText(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
    if (column == kSampleColumn) return ui::FromUtf8("あAa");
    return ui::FromUtf8(CellUtf8(rows_[static_cast<std::size_t>(row)], ReportColumnOf(column)));
}

bool TFrm_report::ListView1DrawCell(ui::Canvas& canvas, int row, int column, const RECT& cell) {
    if (column != kSampleColumn || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return false;
    }
    // The text in its colour over the image's own corner, as the page shows it.
    if (image_.tile.Valid()) {
        canvas.FillTiled(cell, image_.tile.Handle());
    } else {
        canvas.SetBrushColor(ui::clWhite);
        canvas.FillRect(cell);
    }
    const Rgb colour = rows_[static_cast<std::size_t>(row)].colour;
    canvas.SetBrushClear();
    canvas.SetFont(sampleFont_.Handle());
    canvas.SetFontColor(ui::Color::Fixed(RGB(colour.red, colour.green, colour.blue)));
    canvas.DrawTextIn(cell, ui::FromUtf8("あAa"),
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return true;
}

}  // namespace tintframe
