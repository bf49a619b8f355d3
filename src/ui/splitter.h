#pragma once

#include <functional>

#include "ui/custom_control.h"

namespace tintframe::ui {

// A bar between two panes that the user drags up or down to share the
// height between them. It takes no focus; the form moves the panes.
class Splitter final : public CustomControl {
public:
    // While dragged: how many pixels the pointer has moved down (negative
    // up) since the last call.
    std::function<void(int by)> OnDrag;
    // The drag has ended.
    std::function<void()> OnDragged;

protected:
    bool TakesFocus() const override { return false; }
    void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
    void MouseMove(ShiftState shift, int x, int y) override;
    void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool dragging_ = false;
    int grip_ = 0;  // where in the bar it was taken
};

}  // namespace tintframe::ui
