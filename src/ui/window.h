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

    // The window procedure of our own window classes. The object comes with
    // the creation parameters (as a Window*), receives the messages through
    // Dispatch and lets go of its window at WM_NCDESTROY. No exception may
    // unwind through the window system: ReportCurrentException tells the user.
    static LRESULT CALLBACK OwnProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The window that `hwnd` belongs to, for a window of our own classes.
    static Window* FromOwnHandle(HWND hwnd);
    // Detaches the object, so that the window's last messages find nothing.
    void Detach();
    virtual LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // Inside a catch block.
    virtual void ReportCurrentException() {}

    HWND hwnd_ = nullptr;
};

}  // namespace tintframe::ui
