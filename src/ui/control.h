#pragma once

#include <string_view>

#include "ui/geometry.h"
#include "ui/window.h"

namespace tintframe::ui {

class Form;

// One line of a form description: where a control sits on a 96-dpi screen,
// its caption (UTF-8), the sides it is anchored to and its place in the tab
// order (controls without one come after those with one).
struct ControlLayout {
    static constexpr int kNoTabOrder = 1 << 30;

    Bounds bounds;
    std::string_view caption;
    Anchors anchors = kAnchorLeftTop;
    int tabOrder = kNoTabOrder;
};

// A child window of a form, made from a standard window class.
class Control : public Window {
public:
    Form& Parent() const { return *parent_; }
    Anchors GetAnchors() const { return anchors_; }
    // Where the form put the control: its designed bounds, scaled.
    Bounds LaidOut() const { return laidOut_; }

    // A notification code from WM_COMMAND, sent to the parent about this control.
    virtual void Command(WORD /*code*/) {}

protected:
    Control() = default;
    ~Control() = default;

    virtual const wchar_t* ClassName() const = 0;
    virtual DWORD Style() const = 0;
    virtual DWORD ExStyle() const { return 0; }
    // Runs once the window exists.
    virtual void Created() {}
    // For a control that sizes itself: its laid-out size from now on.
    void SetLaidOutSize(Size size);

private:
    friend class Form;
    void Create(Form& parent, const ControlLayout& layout, int id, bool startsGroup);

    Form* parent_ = nullptr;
    Bounds laidOut_;
    Anchors anchors_ = kAnchorLeftTop;
};

}  // namespace tintframe::ui
