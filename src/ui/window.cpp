#include "ui/window.h"

namespace tintframe::ui {

std::wstring Window::Text() const {
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void Window::SetText(std::wstring_view text) {
    SetWindowTextW(hwnd_, std::wstring(text).c_str());
}

bool Window::Enabled() const {
    return IsWindowEnabled(hwnd_) != FALSE;
}

void Window::SetEnabled(bool enabled) {
    EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

bool Window::Focused() const {
    return hwnd_ && GetFocus() == hwnd_;
}

void Window::SetFocus() {
    ::SetFocus(hwnd_);
}

}  // namespace tintframe::ui
