// 表示 → ライブ表示: the page served to the browser over 127.0.0.1, so that one
// tab follows every drop, every F5 and every pause in the typing. The file
// is still written as always; only the served copy carries the script.
#include <cmath>
#include <exception>
#include <string>

#include "live/served_page.h"
#include "main_window/frm_main.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

constexpr wchar_t kSection[] = L"Settings";
constexpr wchar_t kLiveViewKey[] = L"LiveView";

}  // namespace

void TForm1::LiveViewItemClick() {
    const bool on = !LiveViewItem.Checked();
    LiveViewItem.SetChecked(on);
    liveKeyKept_ = true;
    if (Frm_report) Frm_report->SetLiveView(on);
    if (!on) {
        // The port closes at once; the open tab keeps what it shows.
        LiveTimer.Stop();
        liveServer_.reset();
        livePage_.reset();
        liveTextHashes_.clear();
        liveLayoutsSeen_ = 0;
        if (!(reportViewport_ == ViewportSize{})) {
            reportViewport_ = ViewportSize{};
            UpdateReport(false);
        }
    }
}

void TForm1::LoadLiveSettings(const ui::IniFile& settings) {
    liveKeyKept_ = !settings.ReadString(kSection, kLiveViewKey, L"").empty();
    LiveViewItem.SetChecked(settings.ReadBool(kSection, kLiveViewKey, false));
}

void TForm1::SaveLiveSettings(ui::IniFile& settings) {
    // A file that never had the key keeps the shape it always had.
    if (liveKeyKept_ || LiveViewItem.Checked()) {
        settings.WriteBool(kSection, kLiveViewKey, LiveViewItem.Checked());
    }
}

bool TForm1::StartLiveServer() {
    if (liveServer_) return true;
    try {
        liveServer_.emplace(live::RandomPrefix());
        // On the server's thread: the window takes the layout on its own.
        const HWND window = Handle();
        liveServer_->SetLayoutListener(
            [window] { PostMessageW(window, kLiveLayoutMessage, 0, 0); });
        return true;
    } catch (const std::exception&) {
        ShowError(
            ui::FromUtf8("ライブ表示のためのポートを 127.0.0.1 に開けませんでした。\n"
                         "ページはこれまでどおりファイルとして開きます。"));
        return false;
    }
}

void TForm1::ServeLivePage() {
    const LivePage& page = *livePage_;
    const std::wstring folder(ui::FolderOf(page.pagePath));
    const std::wstring imageName(page.imagePath.substr(ui::FolderOf(page.imagePath).size()));
    const std::string imageNameUtf8 = ui::ToUtf8(imageName);
    const std::string& prefix = liveServer_->Prefix();
    // A reference the http page cannot follow (a drive path, or one out of
    // the folder) is served as the server's own address for the image.
    const std::string reference = live::ReachesFromServedPage(page.reference)
                                      ? page.reference
                                      : live::ServedImageAddress(prefix, imageNameUtf8);
    ++liveVersion_;
    const std::string_view text = Memo1.ReadAnsiText();
    liveTextHashes_[liveVersion_] = TextHash(text);
    // A layout comes for one of the last few versions, or none.
    while (liveTextHashes_.size() > 8) liveTextHashes_.erase(liveTextHashes_.begin());
    liveServer_->Serve(
        {ui::ToUtf8(page.pagePath.substr(folder.size())),
         live::ServedPageText(reference, text, live::LiveScript(prefix, liveVersion_)),
         std::string(live::CharsetOf(ui::AnsiCodePage())), imageNameUtf8,
         live::SystemFiles(ui::ToUtf8(folder), ui::ToUtf8(page.imagePath)), liveVersion_});
}

bool TForm1::ShowLive(const std::wstring& pagePath, const std::wstring& imagePath,
                      const std::string& reference) {
    if (!StartLiveServer()) return false;
    livePage_ = LivePage{pagePath, imagePath, reference};
    ServeLivePage();
    // The open tab loads itself again; without one, the browser opens it.
    if (liveServer_->Connected()) {
        liveServer_->Reload();
        return true;
    }
    const std::wstring name = pagePath.substr(ui::FolderOf(pagePath).size());
    OpenPage(ui::FromUtf8(liveServer_->PageAddress(ui::ToUtf8(name))));
    return true;
}

std::optional<LRESULT> TForm1::HandleMessage(UINT message, WPARAM, LPARAM) {
    if (message == kLiveLayoutMessage) {
        LiveLayoutArrived();
        return 0;
    }
    return std::nullopt;
}

void TForm1::LiveLayoutArrived() {
    if (!liveServer_ || !Frm_report || !N12.Checked()) return;
    const live::ReceivedLayout received = liveServer_->LastLayout();
    if (received.count == liveLayoutsSeen_) return;
    liveLayoutsSeen_ = received.count;
    if (!received.refusal.empty()) {
        Frm_report->SetLayout(nullptr, 0, received.refusal);
        return;
    }
    if (!received.message) return;
    const auto hash = liveTextHashes_.find(received.message->version);
    if (hash == liveTextHashes_.end()) return;
    // The page is read again for the browser's window when its @media
    // queries would be answered for another; that read brings the layout.
    const ViewportSize browser{static_cast<int>(std::lround(received.message->viewportWidth)),
                               static_cast<int>(std::lround(received.message->viewportHeight))};
    if (!(browser == reportViewport_)) {
        reportViewport_ = browser;
        liveLayoutsSeen_ = 0;
        UpdateReport(false);
        return;
    }
    Frm_report->SetLayout(received.message, hash->second);
}

void TForm1::LiveTimerTimer() {
    // Nothing is written for a pause in the typing: the tab alone follows.
    if (!liveServer_ || !livePage_ || !liveServer_->Connected()) return;
    ServeLivePage();
    liveServer_->Reload();
}

}  // namespace tintframe
