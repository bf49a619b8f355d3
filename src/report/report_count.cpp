// The legibility report's count of an image: started on a thread of its own,
// its progress in the bar once it takes more than a moment, and its end.
#include <utility>

#include "report/frm_report.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

// A count shorter than this shows no bar.
constexpr DWORD kMomentMs = 150;

}  // namespace

void TFrm_report::SetImage(const std::wstring& imagePath, Rgb background) {
    imagePath_ = imagePath;
    background_ = background;
    // The old histogram goes before the new image is read: never two at once.
    advisor_.reset();
    image_ = ReportImage();
    counted_ = false;
    countStarted_ = GetTickCount();
    Prg_Count.SetPosition(0);
    count_.Start({Handle(), kCountProgressMessage, kCountDoneMessage}, imagePath, background,
                 Chk_Map.Checked());
    MakeRows();
    ShowSummary();
}

void TFrm_report::CountProgress(WPARAM ticket, LPARAM done) {
    if (!count_.IsCurrent(ticket)) return;
    if (!Prg_Count.Shown() && GetTickCount() - countStarted_ >= kMomentMs) Prg_Count.SetShown(true);
    Prg_Count.SetPosition(static_cast<int>(done));
}

void TFrm_report::CountDone(WPARAM ticket) {
    std::optional<ImageCount::Result> result = count_.Take(ticket);
    if (!result) return;
    Prg_Count.SetShown(false);
    advisor_.reset();
    image_ = std::move(result->image);
    counted_ = true;
    if (image_.histogram) hatch_ = HatchColourFor(*image_.histogram);
    if (!Chk_Map.Checked()) DropMapImage();
    MakeRows();
    ShowSummary();
    if (!result->error.empty()) ShowError(result->error);
}

}  // namespace tintframe
