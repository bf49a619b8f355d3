#pragma once

#include "ui/custom_control.h"
#include "ui/unique_handle.h"

namespace tintframe::ui {

// How a speed button is drawn: at rest, disabled, pressed, or latched down.
enum class ButtonState { kUp, kDisabled, kDown, kExclusive };

// A button that never takes the focus (Tab passes it by), pressed with the
// mouse or its caption's access key; a press counts when the button is
// released over it. It shows a caption and, left of it, an optional glyph.
// Flat, its edge shows only while the mouse is over it or it is pressed.
// Buttons of one group index other than 0 latch: the one pressed last stays
// down and lets the others up; with AllowAllUp a press lets it up again.
class SpeedButton : public CustomControl {
public:
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    bool Down() const { return down_; }
    void SetDown(bool down);
    // A bitmap whose bottom-left pixel's colour is transparent throughout.
    void SetGlyph(GdiObject bitmap);

    ButtonState State() const { return state_; }
    // Whether the button shows as hot: flat, enabled and under the mouse.
    bool MouseInControl() const { return mouseInControl_; }

protected:
    bool TakesFocus() const override { return false; }
    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
    void MouseMove(ShiftState shift, int x, int y) override;
    void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
    void CMEnabledChanged() override;
    bool CMDialogChar(wchar_t key) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Pressed() const {
        return state_ == ButtonState::kDown || state_ == ButtonState::kExclusive;
    }
    // Hot or not, by where the pointer is now.
    void UpdateTracking();
    void DrawContent(Canvas& canvas, RECT area, int offset);

    bool flat_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
    bool dragging_ = false;
    bool mouseInControl_ = false;
    ButtonState state_ = ButtonState::kUp;
    GdiObject glyph_;
};

}  // namespace tintframe::ui
