#include "controls/flat_btn.h"

#include <string>

namespace tintframe {

using namespace ui;

TFlatButton::TFlatButton() {
    TabStop = true;
    BackgroundColor = clBtnFace;
}

void TFlatButton::RecheckHover() {
    if (!Enabled()) return;
    // Say the opposite of the truth; the notification then sets it right and repaints.
    FHot = !UnderCursor();
    Perform(FHot ? CM_MOUSELEAVE : CM_MOUSEENTER);
}

void TFlatButton::FollowEnabled() {
    if (Enabled()) {
        FFace = ffUp;
    } else {
        FFace = ffDisabled;
        FPressing = false;
    }
    RecheckHover();
    Repaint();
}

void TFlatButton::Loaded() {
    CustomControl::Loaded();
    FollowEnabled();
}

void TFlatButton::CMEnabledChanged() {
    CustomControl::CMEnabledChanged();
    FollowEnabled();
}

void TFlatButton::CMMouseEnter() {
    CustomControl::CMMouseEnter();
    if (!FHot && Enabled() && !GetCapture()) {
        FHot = true;
        Invalidate();
    }
}

void TFlatButton::CMMouseLeave() {
    CustomControl::CMMouseLeave();
    if (FHot && Enabled() && !FPressing) {
        FHot = false;
        Invalidate();
    }
}

void TFlatButton::DoEnter() {
    CustomControl::DoEnter();
    FHasFocus = true;
    FFace = ffUp;
    Invalidate();
}

void TFlatButton::DoExit() {
    CustomControl::DoExit();
    FHasFocus = false;
    // Its key-up goes elsewhere now: a space still counted as held would
    // leave the face sunken after the next Enter.
    FSpaceHeld = false;
    FFace = ffUp;
    Invalidate();
}

void TFlatButton::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    CustomControl::MouseDown(button, shift, x, y);
    if (button != MouseButton::kLeft || !Enabled()) return;
    SetFocus();
    FFace = ffDown;
    Invalidate();
    FPressing = true;
}

void TFlatButton::MouseMove(ShiftState shift, int x, int y) {
    CustomControl::MouseMove(shift, x, y);
    if (FPressing) {
        const TFlatFace wanted = Contains(ClientSize(), x, y) ? ffDown : ffUp;
        if (wanted != FFace) {
            FFace = wanted;
            Invalidate();
        }
    } else if (!FHot) {
        RecheckHover();
    }
}

void TFlatButton::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    CustomControl::MouseUp(button, shift, x, y);
    // Any button ends a press: a right click during a left press clicks.
    if (!FPressing) return;
    FPressing = false;
    const bool inside = Contains(ClientSize(), x, y);
    FFace = ffUp;
    FHot = false;
    if (inside) {
        Invalidate();
        Click();
    }
    RecheckHover();
}

void TFlatButton::KeyDown(WORD& key, ShiftState shift) {
    CustomControl::KeyDown(key, shift);
    if (!Enabled()) return;
    if (key == VK_SPACE) {
        FSpaceHeld = true;
        FFace = ffDown;
        Repaint();
    } else if (key == VK_RETURN) {
        // Clicks at once; the face never shows sunken for it. A space held
        // meanwhile keeps the face down until it comes up.
        FFace = ffDown;
        Click();
        FFace = FSpaceHeld ? ffDown : ffUp;
    } else if (FSpaceHeld) {
        FSpaceHeld = false;
        FFace = ffUp;
        Invalidate();
    }
}

void TFlatButton::KeyUp(WORD& key, ShiftState shift) {
    CustomControl::KeyUp(key, shift);
    if (FSpaceHeld && key == VK_SPACE) {
        FSpaceHeld = false;
        Click();
        FFace = ffUp;
        Invalidate();
    }
}

bool TFlatButton::CMDialogChar(wchar_t key) {
    if (!TakesAccessKey(key)) return CustomControl::CMDialogChar(key);
    Click();
    return true;
}

void TFlatButton::Paint(Canvas& canvas) {
    if (!Enabled()) {
        FFace = ffDisabled;
        FPressing = false;
    }
    canvas.SetFont(WindowFont());
    const Size size = ClientSize();
    const RECT r{0, 0, size.width, size.height};
    if (DrawLine) {
        canvas.SetBrushColor(clWhite);
        canvas.FrameRect(r);
    }
    if (FFace == ffDown || (FHot && FFace != ffDisabled) || Designing()) {
        canvas.DrawEdge(r, FFace == ffDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    const int o = FFace == ffDown ? 1 : 0;
    canvas.SetBrushColor(clWhite);
    if (FHasFocus) canvas.DrawFocusRect({2 + o, 2 + o, size.width - 2 + o, size.height - 2 + o});
    canvas.SetBrushClear();
    RECT t = r;
    OffsetRect(&t, o, o);
    const std::wstring caption = Text();
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (FFace != ffDisabled) {
        canvas.SetFontColor(clBtnText);
        canvas.DrawTextIn(t, caption, kFormat);
    } else {
        canvas.DrawDisabledText(t, caption, kFormat);
    }
}

}  // namespace tintframe
