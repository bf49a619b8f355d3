// The report's read of the editor's HTML aside from the window: the page
// comes back as a posted message, and only the newest text's page lands.
#include <utility>

#include "report/frm_report.h"
#include "ui/wide_text.h"

namespace tintframe {

void TFrm_report::ReadPage(std::string html, ViewportSize viewport) {
    // Read by the reader's thread when it takes this text, after this.
    readViewport_.store((std::uint64_t{static_cast<std::uint32_t>(viewport.width)} << 32) |
                        static_cast<std::uint32_t>(viewport.height));
    pageReader_.Start(std::move(html));
}

void TFrm_report::CancelPageRead() {
    pageReader_.Cancel();
}

bool TFrm_report::ReadingPage() const {
    return pageReader_.Pending();
}

void TFrm_report::PageRead(WPARAM generation) {
    std::optional<PageReader::Result> result = pageReader_.Take(generation);
    if (!result) return;
    if (!result->errorUtf8.empty()) {
        ShowError(ui::FromUtf8(result->errorUtf8));
        return;
    }
    if (OnPageRead) OnPageRead(std::move(result->page));
}

}  // namespace tintframe
