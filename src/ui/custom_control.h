#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "ui/canvas.h"
#include "ui/color.h"
#include "ui/control.h"
#include "ui/shift_state.h"

namespace tintframe::ui {

enum class MouseButton { kLeft, kRight, kMiddle };

// A control of our own window class that paints itself and hears about
// input through hooks. The base does the platform's part of each hook and
// notification first (events, focus, capture, repaint); controls override
// them and call the base as they need.
//
// The mouse is captured while a button is down on the control and released
// with the last button; a capture taken away in between ends the press as a
// release outside. The second click of a double click is another press.
// CM_MOUSEENTER comes with the first move over the control, CM_MOUSELEAVE
// when the pointer leaves it (or, while captured, moves off it). The form
// sends CM_DIALOGCHAR for Alt+letter, and for a plain letter while the
// focused control takes no characters.
class CustomControl : public Control {
public:
    std::function<void()> OnClick;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(WORD& key, ShiftState shift)> OnKeyDown;
    std::function<void(WORD& key, ShiftState shift)> OnKeyUp;
    std::function<void(wchar_t& key)> OnKeyPress;
    std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(ShiftState shift, int x, int y)> OnMouseMove;
    std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseUp;

    // Sends a message to the control itself and gives its answer.
    LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Asks for a paint later.
    void Invalidate();
    // Paints at once.
    void Repaint();
    Size ClientSize() const;
    bool Visible() const;
    // Whether the form is being designed rather than used.
    bool Designing() const;
    // Whether the mouse pointer is over this control and not over a window in
    // front of it; disabled controls count as being there.
    bool UnderCursor() const;
    // Whether `key` is the access key of the caption (regardless of case) and the
    // control can be pressed: enabled and visible on a parent that shows.
    bool TakesAccessKey(wchar_t key) const;

protected:
    CustomControl() = default;
    ~CustomControl();

    // The font the control was given, for painting.
    HFONT WindowFont() const { return windowFont_; }

    // Constructor defaults, read when the window is made.
    bool TabStop = false;
    // The colour the client area is cleared to before Paint.
    Color BackgroundColor = clBtnFace;

    // Hooks.
    virtual void Paint(Canvas& /*canvas*/) {}
    virtual void KeyDown(WORD& key, ShiftState shift);
    virtual void KeyUp(WORD& key, ShiftState shift);
    virtual void KeyPress(wchar_t& key);
    virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseMove(ShiftState shift, int x, int y);
    virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
    virtual void Click();
    virtual void DoEnter();
    virtual void DoExit();
    // False for a control that never holds the focus: it hands it straight back.
    virtual bool TakesFocus() const { return true; }

    // Notifications.
    virtual void CMEnabledChanged() { Invalidate(); }
    virtual void CMFontChanged() { Invalidate(); }
    virtual void CMTextChanged() { Invalidate(); }
    virtual void CMSysColorChange() { Invalidate(); }
    // True when the control took the character.
    virtual bool CMDialogChar(wchar_t /*key*/) { return false; }
    virtual void CMMouseEnter();
    virtual void CMMouseLeave() { mouseInside_ = false; }

    // A control's own handling of any other message; nullopt for the standard one.
    virtual std::optional<LRESULT> HandleMessage(UINT /*message*/, WPARAM, LPARAM) {
        return std::nullopt;
    }

    const wchar_t* ClassName() const final;
    DWORD Style() const override { return TabStop ? WS_TABSTOP : 0; }

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ReportCurrentException() override;
    LRESULT DialogCode(WPARAM wParam, LPARAM lParam) const;
    void ButtonDown(MouseButton button, WPARAM wParam, LPARAM lParam, bool twice);
    void ButtonUp(MouseButton button, WPARAM wParam, LPARAM lParam);
    void Moved(WPARAM wParam, LPARAM lParam);
    void CaptureLost(HWND taker);
    void PaintTo(HDC dc);
    void PaintBuffered();

    HFONT windowFont_ = nullptr;
    bool captured_ = false;
    bool mouseInside_ = false;
};

}  // namespace tintframe::ui
