#include "ui/splitter.h"

namespace tintframe::ui {

void Splitter::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    CustomControl::MouseDown(button, shift, x, y);
    if (button != MouseButton::kLeft) return;
    dragging_ = true;
    grip_ = y;
}

void Splitter::MouseMove(ShiftState shift, int x, int y) {
    CustomControl::MouseMove(shift, x, y);
    // The bar moves with the drag, so the pointer is measured from where it
    // was taken in the bar.
    if (dragging_ && y != grip_ && OnDrag) OnDrag(y - grip_);
}

void Splitter::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    CustomControl::MouseUp(button, shift, x, y);
    if (button != MouseButton::kLeft || !dragging_) return;
    dragging_ = false;
    if (OnDragged) OnDragged();
}

void Splitter::Paint(Canvas& canvas) {
    // A raised line across the middle shows where to take it.
    RECT line{0, 0, ClientSize().width, ClientSize().height};
    line.top = line.bottom / 2 - 1;
    line.bottom = line.top + 2;
    DrawEdge(canvas.Handle(), &line, BDR_RAISEDINNER, BF_TOP | BF_BOTTOM);
}

std::optional<LRESULT> Splitter::HandleMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
        return TRUE;
    }
    return std::nullopt;
}

}  // namespace tintframe::ui
