// The legibility report under the browser's layout: the rows measured again
// over the pixels behind each text wherever the served page's browser laid
// it out, the summary saying which, and the marks the page draws.
#include <cmath>
#include <string>
#include <utility>

#include "legibility/measure/report_text.h"
#include "report/frm_report.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

std::string Whole(double length) {
    return std::to_string(static_cast<long long>(std::llround(length)));
}

// "1.5", "2": the ratio as short as it is exact to a hundredth.
std::string RatioOf(double pixelRatio) {
    std::string text = std::to_string(std::llround(pixelRatio * 100) / 100.0);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

// A title in a JSON string: the program's own text, escaped all the same.
std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        json += c;
    }
    return json + "\"";
}

}  // namespace

void TFrm_report::SetLayout(std::shared_ptr<const PageLayout> layout, std::size_t textHash,
                            std::string refusalUtf8) {
    if (!liveView_) return;
    if (!layout) {
        // A refused layout leaves the last good one as it was.
        layoutRefusal_ = std::move(refusalUtf8);
        ShowSummary();
        return;
    }
    layout_ = std::move(layout);
    layoutTextHash_ = textHash;
    layoutRefusal_.clear();
    MeasureUnderLayout();
    ShowSummary();
}

void TFrm_report::SetLiveView(bool on) {
    if (liveView_ == on) return;
    liveView_ = on;
    if (on) return;
    layout_.reset();
    layoutRefusal_.clear();
    measurer_.Cancel();
    measuringLayout_ = false;
    // The pixels were kept for the layouts alone.
    image_.pixels.reset();
    if (laidOut_) {
        MakeRows();
    }
    ShowSummary();
}

void TFrm_report::MeasureUnderLayout() {
    measuringLayout_ = false;
    const bool usable = layout_ && layoutTextHash_ == pageTextHash_ && counted_ &&
                        image_.histogram && !image_.notShown && !page_.runs.empty();
    if (!usable) {
        measurer_.Cancel();
        return;
    }
    if (!image_.pixels) {
        // Counted before the layouts came: counted again to keep them, the
        // rows standing meanwhile.
        if (image_.frames == 1 && !image_.pixelsTooLarge && !Counting()) {
            StartCount(Chk_Map.Checked());
        }
        measurer_.Cancel();
        return;
    }
    if (!wholeShared_) wholeShared_ = std::make_shared<const LuminanceHistogram>(*image_.histogram);
    laidOutTicket_ = measurer_.Start({page_, layout_, image_.pixels, wholeShared_, background_});
    measuringLayout_ = true;
}

void TFrm_report::LaidOutReady(WPARAM ticket) {
    if (ticket != laidOutTicket_) return;
    std::optional<LaidOutRows> measured = measurer_.Take(ticket);
    if (!measured) return;
    measuringLayout_ = false;
    if (measured->rows.size() != page_.runs.size()) {
        layoutRefusal_ = measured->refusal;
        ShowSummary();
        return;
    }
    rows_ = std::move(measured->rows);
    measured->rows.clear();
    laidOut_ = std::move(*measured);
    if (sortColumn_) SortRowsShown();
    List_Rows.SetRowCount(static_cast<int>(rows_.size()));
    List_Rows.Refresh();
    RowsChanged();
    ShowSummary();
    SendMarks();
}

std::wstring TFrm_report::MeasuredOverText() const {
    if (imagePath_.empty() || image_.problem || !image_.histogram || image_.notShown ||
        rows_.empty()) {
        return {};
    }
    if (laidOut_ && laidOut_->refusal.empty() && layout_) {
        std::string text = "ブラウザの配置で測定: 幅 " + Whole(layout_->viewportWidth) +
                           " × 高さ " + Whole(layout_->viewportHeight);
        if (layout_->pixelRatio != 1) text += "、倍率 " + RatioOf(layout_->pixelRatio);
        if (laidOut_->elementBoxTexts > 0) {
            text += "。生成された文字と部品の文字 " + std::to_string(laidOut_->elementBoxTexts) +
                    " 件は要素の箱で測定";
        }
        if (laidOut_->wholeImageRows > 0) {
            text += "。配置の分からない文字の " + std::to_string(laidOut_->wholeImageRows) +
                    " 行は画像全体で測定";
            if (laidOut_->changedTexts > 0) text += "（ページのスクリプトが変えた文字があります）";
        }
        // A message refused since changes nothing but this line.
        if (!layoutRefusal_.empty()) {
            text += "。その後に届いた配置は使えません（" + layoutRefusal_ + "）";
        }
        return ui::FromUtf8(text);
    }
    const std::string& why = laidOut_ ? laidOut_->refusal : layoutRefusal_;
    if (!why.empty()) {
        return ui::FromUtf8("ブラウザの配置を使えないため、画像全体で測定（" + why + "）");
    }
    if (!liveView_) {
        return ui::FromUtf8(WholeImageMeasuredUtf8());
    }
    if (image_.frames > 1) return ui::FromUtf8("アニメーションのため、画像全体で測定");
    if (image_.pixelsTooLarge) return ui::FromUtf8("画像が大きすぎるため、画像全体で測定");
    if (measuringLayout_) return ui::FromUtf8("ブラウザの配置で測っています…");
    return ui::FromUtf8("ブラウザの配置を待っています（いまは画像全体で測定）");
}

std::string TFrm_report::MarksJson() const {
    if (!Chk_Marks.Checked() || !laidOut_ || !laidOut_->refusal.empty()) return "[]";
    std::string json = "[";
    for (const LegibilityRow& row : rows_) {
        if (!row.Measured() || row.verdict == Verdict::kReadable) continue;
        if (row.order >= laidOut_->nodes.size()) continue;
        const std::string title = ColourText(row.run.colour) + " の文字: 最低 " +
                                  RatioText(row.lowestRatio) + ":1、" +
                                  CellUtf8(row, ReportColumn::kVerdict);
        for (const std::uint32_t node : laidOut_->nodes[row.order]) {
            if (json.size() > 1) json += ',';
            json += "{\"index\":" + std::to_string(node) + ",\"title\":" + JsonString(title) + "}";
        }
    }
    return json + "]";
}

void TFrm_report::SendMarks() {
    if (!OnMarks) return;
    const std::string json = MarksJson();
    OnMarks(json, json != "[]" && layout_ ? layout_->version : 0);
}

void TFrm_report::Chk_MarksClick() {
    SendMarks();
}

}  // namespace tintframe
