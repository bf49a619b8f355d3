#include "ui/static_controls.h"

#include <string>

#include "ui/form.h"

namespace tintframe::ui {

void Label::Created() {
    const HDC dc = GetDC(hwnd_);
    const HGDIOBJ previous = SelectObject(dc, Parent().FontHandle());
    const std::wstring text = Text();
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_LEFT | DT_NOCLIP);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    SetLaidOutSize({extent.right - extent.left, extent.bottom - extent.top});
}

}  // namespace tintframe::ui
