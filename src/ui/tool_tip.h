#pragma once

#include <windows.h>

#include <string>

namespace tintframe::ui {

// A tip shown while the mouse rests on a control, greyed or not. A greyed
// control gets no mouse messages, so the tip watches its place on the parent.
class ToolTip {
public:
    ToolTip() = default;
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;
    ~ToolTip();

    // The tip of `control`, a child of `parent`; an empty text shows none.
    void SetText(HWND parent, HWND control, const std::wstring& text);
    // The text the tip window holds, and the place on the parent it watches.
    std::wstring Text() const;
    RECT Place() const;
    // After the control has moved: the tip follows it.
    void Follow();

private:
    HWND tip_ = nullptr;
    HWND parent_ = nullptr;
    HWND control_ = nullptr;
    std::wstring text_;
};

}  // namespace tintframe::ui
