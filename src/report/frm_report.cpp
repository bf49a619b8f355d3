#include "report/frm_report.h"

#include <algorithm>
#include <utility>

#include "legibility/measure/report_text.h"
#include "legibility/page_walk/text_runs.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"
#include "ui/clipboard.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

// The list's first column shows the sample; the others are the report's own.
constexpr int kSampleColumn = 0;

ReportColumn ReportColumnOf(int listColumn) {
    return static_cast<ReportColumn>(listColumn - 1);
}

// The run's own first characters as the browser draws them, or letters of
// both scripts where it has none to give.
std::wstring SampleText(const TextRun& run) {
    if (run.sample.empty()) return ui::FromUtf8("あAa");
    std::wstring text;
    for (const SamplePiece& piece : SamplePieces(run.sample)) {
        if (piece.character == 0) {
            text += ui::FromAnsi(piece.ansi);
        } else if (piece.character < 0x10000) {
            text += static_cast<wchar_t>(piece.character);
        } else {
            const char32_t above = piece.character - 0x10000;
            text += static_cast<wchar_t>(0xD800 + (above >> 10));
            text += static_cast<wchar_t>(0xDC00 + (above & 0x3FF));
        }
    }
    return text;
}

ui::Color Fixed(Rgba colour) {
    return ui::Color::Fixed(RGB(colour.red, colour.green, colour.blue));
}

std::wstring SizeText(std::size_t width, std::size_t height) {
    return std::to_wstring(width) + L" × " + std::to_wstring(height);
}

// "4000 × 3000 ピクセル", and the frames of an animation.
std::wstring SizeLine(const CountedSize& picture) {
    std::wstring size = SizeText(picture.width, picture.height) + ui::FromUtf8(" ピクセル");
    if (picture.frames > 1) {
        size += ui::FromUtf8("、") + std::to_wstring(picture.frames) +
                ui::FromUtf8(" フレーム（全フレームを数えています）");
    }
    return size;
}

}  // namespace

TFrm_report::TFrm_report(ui::Form& owner)
    : Form(owner.App(), owner.Services()),
      pageReader_(
          [this](std::string_view html) {
              const std::uint64_t size = readViewport_.load();
              return ReadPageColours(html, SystemCodePage(), SystemAnsiEncoder(),
                                     {static_cast<int>(size >> 32), static_cast<int>(size & ~0u)});
          },
          [this](std::uint64_t generation) {
              PostMessageW(Handle(), kPageReadMessage, static_cast<WPARAM>(generation), 0);
          }),
      measurer_([this](std::uint64_t ticket) {
          PostMessageW(Handle(), kLaidOutMessage, static_cast<WPARAM>(ticket), 0);
      }) {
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
    if (message == kCountHeaderMessage) {
        CountSizeKnown(wParam);
        return 0;
    }
    if (message == kCountDoneMessage) {
        CountDone(wParam);
        return 0;
    }
    if (message == kPageReadMessage) {
        PageRead(wParam);
        return 0;
    }
    if (message == kLaidOutMessage) {
        LaidOutReady(wParam);
        return 0;
    }
    return std::nullopt;
}

void TFrm_report::CloseByUser() {
    count_.Cancel();
    pageReader_.Cancel();
    measurer_.Cancel();
    measuringLayout_ = false;
    Timer_Bar.Stop();
    Prg_Count.SetShown(false);
    DropMapImage();
    Hide();
    if (OnClosed) OnClosed();
}

void TFrm_report::SetPage(PageColours page, std::size_t textHash) {
    page_ = std::move(page);
    pageTextHash_ = textHash;
    plannedFor_.reset();
    MakeRows();
    ShowSummary();
}

void TFrm_report::MakeRows() {
    rows_.clear();
    if (image_.histogram) rows_ = LegibilityRows(*image_.histogram, page_.runs);
    AdviseShownRows();
    if (sortColumn_) SortRowsShown();
    List_Rows.SetRowCount(static_cast<int>(rows_.size()));
    // Rows of another page or image: measured under the layout afresh.
    laidOut_.reset();
    RowsChanged();
    MeasureUnderLayout();
}

void TFrm_report::SortRowsShown() {
    const bool descending = descending_;
    if (*sortColumn_ != kSampleColumn) {
        SortRows(rows_, ReportColumnOf(*sortColumn_),
                 descending ? SortDirection::kDescending : SortDirection::kAscending);
        return;
    }
    // The samples stand for the runs as they came in the HTML.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const LegibilityRow& a, const LegibilityRow& b) {
                         return descending ? b.order < a.order : a.order < b.order;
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
        if (countingSize_) size = SizeLine(*countingSize_);
    } else if (image_.histogram) {
        if (!image_.notShown) size = SizeLine({image_.width, image_.height, image_.frames});
        darkest = ui::FromUtf8(HexText(image_.histogram->Darkest()));
        lightest = ui::FromUtf8(HexText(image_.histogram->Lightest()));
        if (image_.notShown) {
            message = ui::FromUtf8(NotShownFormatUtf8());
        } else if (image_.arrival != ui::Arrival::kWhole) {
            message = ui::FromUtf8(CutImageUtf8(image_.arrival == ui::Arrival::kScansCut));
            if (rows_.empty()) message += ui::FromUtf8("HTMLに表示される文字がありません。");
        } else if (rows_.empty()) {
            message = ui::FromUtf8("HTMLに表示される文字がありません。");
        }
    }
    if (!editNote_.empty() && !imagePath_.empty() && !image_.problem) {
        if (!message.empty() && !message.ends_with(ui::FromUtf8("。")))
            message += ui::FromUtf8("。");
        message += editNote_;
    }
    if (!imagePath_.empty() && !image_.problem) {
        for (const std::string& note :
             {UnreadUtf8(page_.unread), page_.mediaAnsweredFor
                                            ? MediaAnsweredUtf8(*page_.mediaAnsweredFor)
                                            : std::string()}) {
            if (note.empty()) continue;
            // One sentence after another, each ended once.
            const std::wstring stop = ui::FromUtf8("。");
            if (!message.empty() && !message.ends_with(stop)) message += stop;
            message += ui::FromUtf8(note);
        }
        // Last: what the rows were measured over.
        const std::wstring measuredOver = MeasuredOverText();
        if (!measuredOver.empty()) {
            if (!message.empty() && !message.ends_with(ui::FromUtf8("。")))
                message += ui::FromUtf8("。");
            message += measuredOver;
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
    std::wstring table = ui::FromUtf8(ReportTsvUtf8(chosen.empty() ? rows_ : chosen));
    // Rows measured where the browser laid the texts out say so first.
    if (laidOut_ && laidOut_->refusal.empty()) table = MeasuredOverText() + L"\r\n" + table;
    if (image_.notShown) return ui::FromUtf8(NotShownFormatUtf8()) + L"\r\n" + table;
    if (image_.arrival != ui::Arrival::kWhole) {
        return ui::FromUtf8(CutImageUtf8(image_.arrival == ui::Arrival::kScansCut)) + L"\r\n" +
               table;
    }
    return table;
}

void TFrm_report::Btn_CopyClick() {
    const std::wstring text = CopyText();
    if (!text.empty()) ui::CopyToClipboard(Handle(), text);
}

void TFrm_report::CopyKey() {
    const std::wstring text = CopyText(List_Rows.SelectedRows());
    if (!text.empty()) ui::CopyToClipboard(Handle(), text);
}

void TFrm_report::List_RowsColumnClick(int column) {
    // A second click on the same title turns the order round.
    descending_ = sortColumn_ == column && !descending_;
    sortColumn_ = column;
    // The rows as shown are sorted again, so rows that tie keep the order
    // of the sort before.
    SortRowsShown();
    RowsChanged();
    List_Rows.Refresh();
    List_Rows.SetSortMark(column, descending_ ? ui::ListView::SortMark::kDescending
                                              : ui::ListView::SortMark::kAscending);
}

std::wstring TFrm_report::List_RowsCellText(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
    const LegibilityRow& shown = rows_[static_cast<std::size_t>(row)];
    if (column == kSampleColumn) return SampleText(shown.run);
    return ui::FromUtf8(CellUtf8(shown, ReportColumnOf(column)));
}

bool TFrm_report::List_RowsDrawCell(ui::Canvas& canvas, int row, int column, const RECT& cell) {
    if (column != kSampleColumn || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return false;
    }
    // The text in its colour over what lies behind it: the image's own
    // corner, a translucent colour over it, or an opaque colour.
    const TextRun& run = rows_[static_cast<std::size_t>(row)].run;
    const Backing& backing = run.backing;
    if (backing.kind == Backing::Kind::kOpaque) {
        canvas.SetBrushColor(Fixed(backing.colour));
        canvas.FillRect(cell);
    } else if (image_.tile.Valid()) {
        canvas.FillTiled(cell, image_.tile.Handle());
    } else {
        canvas.SetBrushColor(ui::clWhite);
        canvas.FillRect(cell);
    }
    if (backing.kind == Backing::Kind::kTranslucentOverImage) {
        canvas.FillTranslucent(cell, Fixed(backing.colour), backing.colour.alpha);
    }
    canvas.SetBrushClear();
    canvas.SetFont(sampleFont_.Handle());
    canvas.SetFontColor(Fixed(run.colour));
    // A long sample shows its beginning, as the page does.
    constexpr UINT kFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    RECT text = cell;
    text.left += 4;
    if (run.colour.Opaque()) {
        canvas.DrawTextIn(text, SampleText(run), kFormat);
    } else {
        canvas.DrawTranslucentText(text, SampleText(run), kFormat, run.colour.alpha);
    }
    return true;
}

}  // namespace tintframe
