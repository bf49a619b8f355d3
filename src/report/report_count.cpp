// The legibility report's count of an image: started on a thread of its own,
// its size as soon as its header is read, the bar once it takes more than a
// moment, and its end.
#include <utility>

#include "report/frm_report.h"
#include "ui/wide_text.h"

namespace tintframe {

void TFrm_report::SetImage(const std::wstring& imagePath, Rgb background) {
    imagePath_ = imagePath;
    background_ = background;
    // The old histogram goes before the new image is read: never two at once.
    advisor_.reset();
    wholeShared_.reset();
    image_ = ReportImage();
    counted_ = false;
    StartCount(Chk_Map.Checked());
    MakeRows();
    ShowSummary();
}

void TFrm_report::StartCount(bool forMap) {
    countingSize_.reset();
    Prg_Count.SetPosition(0);
    count_.Start({Handle(), kCountProgressMessage, kCountDoneMessage, kCountHeaderMessage},
                 imagePath_, background_, forMap, liveView_);
    // A decoder may take long before its first rows: the bar goes by the clock.
    Timer_Bar.Restart();
}

void TFrm_report::CountSizeKnown(WPARAM ticket) {
    const std::optional<CountedSize> size = count_.Header(ticket);
    if (!size) return;
    countingSize_ = size;
    ShowSummary();
}

void TFrm_report::CountProgress(WPARAM ticket, LPARAM done) {
    if (!count_.IsCurrent(ticket)) return;
    Prg_Count.SetPosition(static_cast<int>(done));
}

void TFrm_report::CountDone(WPARAM ticket) {
    std::optional<ImageCount::Result> result = count_.Take(ticket);
    if (!result) return;
    Timer_Bar.Stop();
    Prg_Count.SetShown(false);
    countingSize_.reset();
    advisor_.reset();
    wholeShared_.reset();
    image_ = std::move(result->image);
    counted_ = true;
    if (image_.histogram) hatch_ = HatchColourFor(*image_.histogram);
    if (!Chk_Map.Checked()) DropMapImage();
    MakeRows();
    ShowSummary();
    if (!result->error.empty()) ShowError(result->error);
}

}  // namespace tintframe
