#pragma once

#include "ui/custom_control.h"

namespace tintframe {

// How the face of a flat button is drawn.
enum TFlatFace : unsigned char { ffUp = 0, ffDisabled = 1, ffDown = 2 };

// A focusable push button that paints itself flat: at rest only its caption
// in a thin white frame, a raised edge while the mouse is over it, a sunken
// edge and a shifted caption while pressed, an embossed caption when
// disabled. Pressed with the mouse, the space bar, Enter and its caption's
// access key.
class TFlatButton : public ui::CustomControl {
public:
    TFlatButton();

    // Draw the white frame; read at every paint.
    bool DrawLine = true;

    // Sets FHot by whether the pointer is over the button, and repaints.
    void RecheckHover();

    TFlatFace Face() const { return FFace; }
    bool Hot() const { return FHot; }
    bool Pressing() const { return FPressing; }

protected:
    ui::Size DefaultSize() const override { return {91, 25}; }
    void Loaded() override;
    void Paint(ui::Canvas& canvas) override;
    void KeyDown(WORD& key, ui::ShiftState shift) override;
    void KeyUp(WORD& key, ui::ShiftState shift) override;
    void MouseDown(ui::MouseButton button, ui::ShiftState shift, int x, int y) override;
    void MouseMove(ui::ShiftState shift, int x, int y) override;
    void MouseUp(ui::MouseButton button, ui::ShiftState shift, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;
    void CMEnabledChanged() override;
    bool CMDialogChar(wchar_t key) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    // Font, caption and system colour changes repaint, as for every custom
    // control; a double click's second click is another press.

private:
    void FollowEnabled();

    // The left button went down on the button and no button has come up since.
    bool FPressing = false;
    // The mouse is over the button.
    bool FHot = false;
    bool FHasFocus = false;
    // The space bar went down here and neither came up nor was cancelled by another key.
    bool FSpaceHeld = false;
    TFlatFace FFace = ffUp;
};

}  // namespace tintframe
