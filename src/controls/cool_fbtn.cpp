#include "controls/cool_fbtn.h"

namespace tintframe {

using namespace ui;

TCoolFlatButton::TCoolFlatButton() {
    SetFlat(true);
}

void TCoolFlatButton::CMMouseEnter() {
    FHover = true;
    SpeedButton::CMMouseEnter();
}

void TCoolFlatButton::CMMouseLeave() {
    FHover = false;
    SpeedButton::CMMouseLeave();
}

void TCoolFlatButton::Paint(Canvas& canvas) {
    SpeedButton::Paint(canvas);
    if (!Flat() || State() != ButtonState::kUp) return;
    const Size size = ClientSize();
    const RECT r{0, 0, size.width, size.height};
    if (FHover) {
        canvas.DrawEdge(r, BDR_RAISEDINNER, BF_RECT);
    } else {
        canvas.SetBrushColor(clWhite);
        canvas.FrameRect(r);
    }
}

}  // namespace tintframe
