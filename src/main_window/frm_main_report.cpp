// The legibility report from the main window: showing and hiding it, keeping
// it up to date, and its state in the settings file.
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "legibility/page_walk/page_colours.h"
#include "main_window/frm_main.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

constexpr wchar_t kSection[] = L"Settings";
// Keys after the six the program has always written, which stay as they were.
constexpr wchar_t kShownKey[] = L"Legibility";
constexpr std::array<const wchar_t*, 4> kPlaceKeys = {L"LegibilityLeft", L"LegibilityTop",
                                                      L"LegibilityWidth", L"LegibilityHeight"};
// Thousandths of the height of list and map that the list takes.
constexpr wchar_t kListShareKey[] = L"LegibilityListShare";
// A text this long or longer is read on the report's thread: the read costs
// tens of milliseconds a mebibyte. A shorter one is read at once, which
// keeps the rows in step with the typing without a round trip.
constexpr std::size_t kReadAsideFrom = std::size_t{64} << 10;

}  // namespace

std::size_t TForm1::TextHash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

void TForm1::N12Click() {
    if (N12.Checked()) {
        HideReport();
    } else {
        ShowReport(SW_SHOW);
    }
}

void TForm1::Memo1Change() {
    if (liveServer_ && liveServer_->Connected()) LiveTimer.Restart();
    if (!N12.Checked()) return;
    Timer1.Restart();
    // A read of the text before this edit would only give stale rows.
    if (Frm_report) Frm_report->CancelPageRead();
}

void TForm1::Timer1Timer() {
    UpdateReport(false);
}

void TForm1::ShowReport(int showCommand) {
    if (!Frm_report) {
        Frm_report.emplace(*this);
        Frm_report->OnClosed = [this] { ReportClosed(); };
        // A drop on the report is a drop on the main window; not while a
        // dialog of the main window's is open, which the report does not know of.
        Frm_report->OnDropFiles = [this](const std::wstring& name) {
            if (!InModalState()) WMDropFiles(name);
        };
        Frm_report->SetAcceptFiles(true);
        // Rows acted on are rows of the editor's text as it is now: a read
        // still to come, or under way, is made at once.
        Frm_report->OnWantCurrentRows = [this] {
            if (Timer1.Pending() || Frm_report->ReadingPage() || !ReportIsOfEditorText()) {
                UpdateReport(false, ReadNow::kYes);
            }
        };
        Frm_report->OnPageRead = [this](PageColours page) {
            if (N12.Checked()) ShowPageInReport(std::move(page), readTextHash_);
        };
        Frm_report->OnShowPlace = [this](const TextRun& run) { ShowPlaceInEditor(run); };
        Frm_report->OnUseColour = [this](const TextRun& run, Rgb colour) {
            return UseSuggestedColour(run, colour);
        };
        Frm_report->OnPlanDefaultColour = [this](const TextRun& run, Rgb colour) {
            return PlanDefaultColour(run, colour);
        };
        // The served page draws the marks; a page not served has none to
        // draw, and a page served since has another tree.
        Frm_report->OnMarks = [this](const std::string& json, std::uint64_t version) {
            if (liveServer_ && (version == 0 || version == liveVersion_)) {
                liveServer_->SendMarks(json);
            }
        };
        Frm_report->SetLiveView(LiveViewItem.Checked());
        if (reportListShare_) Frm_report->SetListShare(*reportListShare_);
        PlaceReport();
    }
    reportKeysKept_ = true;
    N12.SetChecked(true);
    UpdateReport(false);
    Frm_report->Show(showCommand);
}

void TForm1::PlaceReport() {
    const ui::Size minimum = Frm_report->MinimumSize();
    // Where it was, on the screen it lands on, whole and not too small.
    if (reportPlace_) {
        if (const std::optional<ui::Bounds> area = WorkAreaOf(*reportPlace_)) {
            Frm_report->SetNormalBounds(ui::FittedToWorkArea(*reportPlace_, minimum, *area));
            return;
        }
    }
    // Else beside the main window, covering nothing of it where there is room.
    const ui::Bounds made = Frm_report->NormalBounds();
    Frm_report->SetNormalBounds(
        ui::PlacedBeside({made.width, made.height}, minimum, NormalBounds(), ScreenWorkArea()));
}

void TForm1::HideReport() {
    if (Frm_report) {
        Frm_report->CancelPageRead();
        Frm_report->Hide();
    }
    N12.SetChecked(false);
}

void TForm1::ReportClosed() {
    N12.SetChecked(false);
}

void TForm1::UpdateReport(bool imageChanged, ReadNow now) {
    // An image deleted since its numbers were counted has none any more.
    reportImageDue_ = reportImageDue_ || imageChanged ||
                      (!LastImagePath.empty() && ui::IsMissingPath(LastImagePath));
    if (!Frm_report || !N12.Checked()) return;
    Timer1.Stop();
    const std::string_view html = Memo1.ReadAnsiText();
    const std::size_t hash = TextHash(html);
    if (html.size() >= kReadAsideFrom && now == ReadNow::kNo) {
        readTextHash_ = hash;
        // A copy of its own: the read may outlive the next edit.
        Frm_report->ReadPage(std::string(html), reportViewport_);
        return;
    }
    Frm_report->CancelPageRead();
    ShowPageInReport(ReadPageColours(html, SystemCodePage(), SystemAnsiEncoder(), reportViewport_),
                     hash);
}

bool TForm1::ReportIsOfEditorText() {
    return reportTextHash_ && *reportTextHash_ == TextHash(Memo1.ReadAnsiText());
}

void TForm1::ShowPageInReport(PageColours page, std::size_t textHash) {
    // The image's transparent pixels show the page's colour: a new colour
    // counts the image again.
    reportImageDue_ = reportImageDue_ || page.pageBackground != reportBackground_;
    if ((reportImageDue_ || Frm_report->ImageUnfinished()) && !LastImagePath.empty()) {
        Frm_report->SetImage(LastImagePath, page.pageBackground);
        reportBackground_ = page.pageBackground;
    }
    reportImageDue_ = false;
    reportTextHash_ = textHash;
    // Said while the text is as the edit left it: an undo or typing ends it.
    if (reportEditNote_ && reportEditNote_->first != textHash) reportEditNote_.reset();
    Frm_report->SetEditNote(reportEditNote_ ? ui::FromUtf8(reportEditNote_->second) : L"");
    Frm_report->SetPage(std::move(page), textHash);
    // The layout the tab sent for this very text, if it has.
    liveLayoutsSeen_ = 0;
    LiveLayoutArrived();
}

void TForm1::NoteReportEdit(std::string noteUtf8) {
    reportEditNote_.emplace(TextHash(Memo1.ReadAnsiText()), std::move(noteUtf8));
}

void TForm1::LoadReportSettings(const ui::IniFile& settings) {
    reportKeysKept_ = !settings.ReadString(kSection, kShownKey, L"").empty();
    reportShownAtStart_ = settings.ReadBool(kSection, kShownKey, false);
    const int share = settings.ReadInteger(kSection, kListShareKey, INT_MIN);
    if (share >= 0 && share <= 1000) reportListShare_ = share;
    std::array<int, 4> place{};
    for (std::size_t i = 0; i < kPlaceKeys.size(); ++i) {
        place[i] = settings.ReadInteger(kSection, kPlaceKeys[i], INT_MIN);
        if (place[i] == INT_MIN) return;
    }
    if (place[2] > 0 && place[3] > 0)
        reportPlace_ = ui::Bounds{place[0], place[1], place[2], place[3]};
}

void TForm1::SaveReportSettings(ui::IniFile& settings) {
    if (Frm_report && Frm_report->IsOpen()) reportPlace_ = Frm_report->NormalBounds();
    if (Frm_report && Frm_report->ListShareMoved()) reportListShare_ = Frm_report->ListShare();
    if (!reportKeysKept_) return;
    settings.WriteBool(kSection, kShownKey, N12.Checked());
    if (reportPlace_) {
        const std::array<int, 4> place = {reportPlace_->left, reportPlace_->top,
                                          reportPlace_->width, reportPlace_->height};
        for (std::size_t i = 0; i < kPlaceKeys.size(); ++i) {
            settings.WriteInteger(kSection, kPlaceKeys[i], place[i]);
        }
    }
    if (reportListShare_) settings.WriteInteger(kSection, kListShareKey, *reportListShare_);
}

}  // namespace tintframe
