#include "ui/static_controls.h"

#include <string>

#include "ui/device_context.h"

namespace tintframe::ui {

DWORD Label::Style() const {
    return (Alignment == TextAlign::kCenter ? SS_CENTER : SS_LEFT) |
           (ShowsPath ? SS_PATHELLIPSIS | SS_NOPREFIX : 0);
}

void Label::FitText() {
    if (!AutoSize) return;
    const WindowDc dc(hwnd_);
    const SelectedObject font(dc.Get(), FontHandle());
    const std::wstring text = Text();
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_LEFT | DT_NOCLIP);
    SetLaidOutSize({extent.right - extent.left, extent.bottom - extent.top});
}

}  // namespace tintframe::ui
