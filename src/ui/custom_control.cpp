/*
 * Turns window messages into overridable hooks and, from these, into the events a form can set.
 * Dispatch offers each message to HandleMessage first, then handles it itself or leaves it to
 * DefWindowProcW. Changes of font, text, enabled state and system colours, and the mouse's coming
 * and going, are sent on as CM_ messages through Perform, so they pass the same gate. captured_
 * and mouseInside_ carry the mouse state from one message to the next, and several steps depend on
 * when they change. Painting runs through PaintTo, either into an off-screen bitmap or straight
 * into a context the sender supplies.
 */
#include "ui/custom_control.h"

#include <windowsx.h>

#include <stdexcept>
#include <string>

#include "ui/device_context.h"
#include "ui/form.h"
#include "ui/portable/access_key.h"
#include "ui/unique_handle.h"

namespace tintframe::ui {

namespace {

constexpr wchar_t kControlClass[] = L"TintframeControl";

ATOM RegisterControlClass(WNDPROC procedure) {
    // Zeroed fields leave the class without a background brush; the background is filled in
    // PaintTo instead.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Double clicks arrive as such; we turn them into a second press.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kControlClass;
    return RegisterClassExW(&windowClass);
}

// The keys and buttons a mouse message reports as held.
ShiftState MouseShift(WPARAM keys) {
    ShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    // Mouse messages carry no flag for Alt, so its state is asked for separately; a negative
    // result means the key is down.
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    return shift;
}

wchar_t Upper(wchar_t key) {
    // CharUpperW takes a single character in place of a pointer when the high bits are zero, and
    // returns it the same way: 0x61 (a) comes back as 0x41 (A).
    return static_cast<wchar_t>(
        reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(key))));
}

}  // namespace

const wchar_t* CustomControl::ClassName() const {
    // Registering once per process is the window system's own model.
    static const ATOM controlClass = RegisterControlClass(&Window::OwnProcedure);
    // The static keeps a failed result too, so every later call throws again without another
    // attempt to register.
    if (!controlClass) throw std::runtime_error("RegisterClassExW failed for controls");
    return kControlClass;
}

CustomControl::~CustomControl() {
    // The form destroys its window after its members: our handlers must not
    // run on a destroyed object in between.
    Detach();
}

LRESULT CustomControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
    // SendMessageW returns only after the message is handled, so the state a notification changes
    // is up to date when Perform returns.
    return SendMessageW(hwnd_, message, wParam, lParam);
}

void CustomControl::Invalidate() {
    // A null window would stand for every window on the screen.
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CustomControl::Repaint() {
    if (!hwnd_) return;
    // UpdateWindow sends WM_PAINT only if some area is marked invalid, so the marking must come
    // first.
    Invalidate();
    UpdateWindow(hwnd_);
}

Size CustomControl::ClientSize() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    return {client.right, client.bottom};
}

bool CustomControl::Visible() const {
    // Reads the control's own style bit, which stays set while a parent is hidden. That is why
    // TakesAccessKey also asks about the form's window.
    return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool CustomControl::Designing() const {
    return Parent().Designing();
}

bool CustomControl::UnderCursor() const {
    POINT at{};
    GetCursorPos(&at);
    // WindowFromPoint passes disabled windows by and gives their parent.
    HWND under = WindowFromPoint(at);
    const HWND parent = GetParent(hwnd_);
    // Getting the parent may mean a disabled control lies here, so the parent's children are
    // searched again without skipping disabled ones. If no child is at the point, the search gives
    // the parent itself and the comparison below fails.
    if (under == parent) {
        ScreenToClient(parent, &at);
        under = ChildWindowFromPointEx(parent, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    }
    return under == hwnd_;
}

bool CustomControl::TakesAccessKey(wchar_t key) const {
    const wchar_t own = AccessKeyOf(Text());
    // A caption without an access key gives 0, which is ruled out first so that a key of 0 can
    // never match it.
    return own != 0 && Upper(own) == Upper(key) && Enabled() && Visible() &&
           IsWindowVisible(Parent().Handle());
}

// The key is passed by reference, so an override that calls this first sees what the handler made
// of it.
void CustomControl::KeyDown(WORD& key, ShiftState shift) {
    if (OnKeyDown) OnKeyDown(key, shift);
}

void CustomControl::KeyUp(WORD& key, ShiftState shift) {
    if (OnKeyUp) OnKeyUp(key, shift);
}

void CustomControl::KeyPress(wchar_t& key) {
    if (OnKeyPress) OnKeyPress(key);
}

void CustomControl::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void CustomControl::MouseMove(ShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(shift, x, y);
}

void CustomControl::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void CustomControl::Click() {
    if (OnClick) OnClick();
}

void CustomControl::DoEnter() {
    if (OnEnter) OnEnter();
}

void CustomControl::DoExit() {
    if (OnExit) OnExit();
}

void CustomControl::CMMouseEnter() {
    mouseInside_ = true;
    // However the enter came about, the leave must follow.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    // A tracking request ends once its WM_MOUSELEAVE has been sent, so each enter has to ask anew.
    TrackMouseEvent(&track);
}

void CustomControl::ReportCurrentException() {
    Parent().ShowCurrentException();
}

LRESULT CustomControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // An answer here ends the handling: none of the state changes or hooks below run for that
    // message.
    if (const std::optional<LRESULT> handled = HandleMessage(message, wParam, lParam)) {
        return *handled;
    }
    switch (message) {
        case WM_PAINT: PaintBuffered(); return 0;
        case WM_PRINTCLIENT: PaintTo(reinterpret_cast<HDC>(wParam)); return 0;
        case WM_ERASEBKGND: return 1;  // Paint covers every pixel
        case WM_SETFONT:
            // Only the handle is kept. Whoever sent it still owns the font and must keep it alive
            // while the control paints with it.
            windowFont_ = reinterpret_cast<HFONT>(wParam);
            Perform(CM_FONTCHANGED);
            if (LOWORD(lParam)) Invalidate();
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(windowFont_);
        case WM_SETTEXT: {
            // The new text is stored before the notification, so CMTextChanged already reads the
            // new caption.
            const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
            Perform(CM_TEXTCHANGED);
            return result;
        }
        case WM_ENABLE:
            // captured_ stays set on purpose here: the release brings WM_CAPTURECHANGED, and
            // CaptureLost then ends the press as a release outside the control.
            if (!wParam && captured_) ReleaseCapture();
            Perform(CM_ENABLEDCHANGED);
            return 0;
        case WM_SYSCOLORCHANGE: Perform(CM_SYSCOLORCHANGE); return 0;
        case WM_SETFOCUS:
            // A control that refuses the focus gives it back without DoEnter, and WM_KILLFOCUS
            // skips DoExit for it, so the two events stay paired.
            if (!TakesFocus()) {
                const auto previous = reinterpret_cast<HWND>(wParam);
                if (previous && IsWindow(previous)) ::SetFocus(previous);
                return 0;
            }
            DoEnter();
            return 0;
        case WM_KILLFOCUS:
            if (TakesFocus()) DoExit();
            return 0;
        case WM_GETDLGCODE: return DialogCode(wParam, lParam);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // The hook works on a copy; DefWindowProcW below still gets the original key.
            WORD key = static_cast<WORD>(wParam);
            KeyDown(key, KeyShift());
            // Alt+F4 and the menu keys still reach the window.
            if (message == WM_SYSKEYDOWN) return DefWindowProcW(hwnd_, message, wParam, lParam);
            return 0;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            WORD key = static_cast<WORD>(wParam);
            KeyUp(key, KeyShift());
            if (message == WM_SYSKEYUP) return DefWindowProcW(hwnd_, message, wParam, lParam);
            return 0;
        }
        case WM_CHAR: {
            wchar_t key = static_cast<wchar_t>(wParam);
            KeyPress(key);
            return 0;
        }
        case WM_LBUTTONDOWN: ButtonDown(MouseButton::kLeft, wParam, lParam, false); return 0;
        case WM_RBUTTONDOWN: ButtonDown(MouseButton::kRight, wParam, lParam, false); return 0;
        case WM_MBUTTONDOWN: ButtonDown(MouseButton::kMiddle, wParam, lParam, false); return 0;
        case WM_LBUTTONDBLCLK: ButtonDown(MouseButton::kLeft, wParam, lParam, true); return 0;
        case WM_RBUTTONDBLCLK: ButtonDown(MouseButton::kRight, wParam, lParam, true); return 0;
        case WM_MBUTTONDBLCLK: ButtonDown(MouseButton::kMiddle, wParam, lParam, true); return 0;
        case WM_LBUTTONUP: ButtonUp(MouseButton::kLeft, wParam, lParam); return 0;
        case WM_RBUTTONUP: ButtonUp(MouseButton::kRight, wParam, lParam); return 0;
        case WM_MBUTTONUP: ButtonUp(MouseButton::kMiddle, wParam, lParam); return 0;
        case WM_MOUSEMOVE: Moved(wParam, lParam); return 0;
        case WM_MOUSELEAVE:
            // While captured, Moved may already have reported the leave, so a second one is
            // dropped.
            if (mouseInside_) Perform(CM_MOUSELEAVE);
            return 0;
        case WM_CAPTURECHANGED: CaptureLost(reinterpret_cast<HWND>(lParam)); return 0;
        case CM_ENABLEDCHANGED: CMEnabledChanged(); return 0;
        case CM_FONTCHANGED: CMFontChanged(); return 0;
        case CM_TEXTCHANGED: CMTextChanged(); return 0;
        case CM_SYSCOLORCHANGE: CMSysColorChange(); return 0;
        case CM_DIALOGCHAR: return CMDialogChar(static_cast<wchar_t>(wParam)) ? 1 : 0;
        case CM_MOUSEENTER: CMMouseEnter(); return 0;
        case CM_MOUSELEAVE: CMMouseLeave(); return 0;
        default: return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT CustomControl::DialogCode(WPARAM, LPARAM lParam) const {
    // Our forms have no default or cancel button, so Enter and Esc are the
    // focused control's to handle; Tab and the arrows move the focus, and
    // letters are access keys.
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // lParam is null when the dialog code asks in general rather than about one message; the
    // answer is then 0, which claims no keys or characters.
    if (message && message->message == WM_KEYDOWN) {
        switch (message->wParam) {
            case VK_RETURN:
            case VK_EXECUTE:
            case VK_ESCAPE:
            case VK_CANCEL: return DLGC_WANTMESSAGE;
        }
    }
    return 0;
}

void CustomControl::ButtonDown(MouseButton button, WPARAM wParam, LPARAM lParam, bool twice) {
    // A second button pressed during a press finds the mouse already captured and only adds its
    // own MouseDown.
    if (!captured_) {
        captured_ = true;
        SetCapture(hwnd_);
    }
    MouseDown(button, MouseShift(wParam) | (twice ? ShiftState{ssDouble} : ShiftState{0}),
              GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// Ends the capture with the last button. With left and right held, releasing left arrives with
// MK_RBUTTON still set and keeps the capture; releasing right then arrives with no button flag and
// ends it.
void CustomControl::ButtonUp(MouseButton button, WPARAM wParam, LPARAM lParam) {
    // The message tells which buttons are still down after this one.
    if (captured_ && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once and
        // CaptureLost would otherwise add a second MouseUp at -1,-1.
        captured_ = false;
        ReleaseCapture();
    }
    MouseUp(button, MouseShift(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

void CustomControl::Moved(WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed: a captured move 5 pixels left of the control carries 0xFFFB,
    // which must be read as -5 and not 65531.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    // While captured, moves keep coming from off the control.
    const bool over = Contains(ClientSize(), x, y);
    // Only a change of side is reported, and before MouseMove, so that hook sees the current
    // state. The flag itself is set in CMMouseEnter and CMMouseLeave; an override that doesn't
    // call the base gets the notification again with every move.
    if (over && !mouseInside_) {
        Perform(CM_MOUSEENTER);
    } else if (!over && mouseInside_) {
        Perform(CM_MOUSELEAVE);
    }
    MouseMove(MouseShift(wParam), x, y);
}

void CustomControl::CaptureLost(HWND taker) {
    // After an ordinary release captured_ is already false, so nothing is left to end. Otherwise
    // the press ends as a left release, whichever button began it.
    if (!captured_ || taker == hwnd_) return;
    captured_ = false;
    // Another window took the mouse mid-press: end the press where nothing is hit.
    MouseUp(MouseButton::kLeft, 0, -1, -1);
}

void CustomControl::PaintTo(HDC dc) {
    const Size size = ClientSize();
    const RECT client{0, 0, size.width, size.height};
    Canvas canvas(dc);
    // Colour, fill and font come before Paint, so an override starts on a cleared client area with
    // the control's font selected.
    canvas.SetBrushColor(BackgroundColor);
    canvas.FillRect(client);
    canvas.SetFont(windowFont_);
    Paint(canvas);
}

void CustomControl::PaintBuffered() {
    PAINTSTRUCT paint{};
    // BeginPaint marks the area as valid, without which WM_PAINT would keep coming. It also clips
    // to that area, so copying the whole buffer below changes only what needed painting.
    const HDC screen = BeginPaint(hwnd_, &paint);
    const Size size = ClientSize();
    // Drawn off screen first, so the face never flickers through its steps.
    {
        const MemoryDc buffer(screen);
        // Made to match the screen, not the buffer: a new memory context holds a one-pixel
        // monochrome bitmap, and a bitmap matched to it would be monochrome as well.
        const GdiObject bitmap(CreateCompatibleBitmap(screen, size.width, size.height));
        // Declared last so it is undone first: the old bitmap is selected back before this one and
        // the context go.
        const SelectedObject selected(buffer.Get(), bitmap.Get());
        PaintTo(buffer.Get());
        BitBlt(screen, 0, 0, size.width, size.height, buffer.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd_, &paint);
}

}  // namespace tintframe::ui
