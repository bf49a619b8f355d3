#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tintframe::ui {

// What every window of ours has: a handle and the common properties. Child
// windows die with their parent; forms destroy their own handle.
class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }

    std::wstring Text() const;
    void SetText(std::wstring_view text);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Focused() const;
    void SetFocus();

protected:
    Window() = default;
    ~Window() = default;

    HWND hwnd_ = nullptr;
};

}  // namespace tintframe::ui
