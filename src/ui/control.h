#pragma once

#include <string_view>

#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/window.h"

namespace tintframe::ui {

class Form;

// One line of a form description: where a control sits on a 96-dpi screen,
// its caption (UTF-8), the sides it is anchored to and its place in the tab
// order (controls without one come after those with one). A width or height
// of 0 stands for the control's own default.
struct ControlLayout {
    static constexpr int kNoTabOrder = 1 << 30;

    Bounds bounds;
    std::string_view caption;
    Anchors anchors = kAnchorLeftTop;
    int tabOrder = kNoTabOrder;
};

// A child window of a form, made from a standard window class or our own.
class Control : public Window {
public:
    Form& Parent() const { return *parent_; }
    Anchors GetAnchors() const { return anchors_; }
    // Where the form put the control: its designed bounds, scaled.
    Bounds LaidOut() const { return laidOut_; }

    // A font of its own instead of the form's.
    void SetFont(const FontDescription& description);
    // Its own font, or else the form's.
    HFONT FontHandle() const;

    // A notification code from WM_COMMAND, sent to the parent about this control.
    virtual void Command(WORD /*code*/) {}

protected:
    Control() = default;
    ~Control();

    virtual const wchar_t* ClassName() const = 0;
    virtual DWORD Style() const = 0;
    virtual DWORD ExStyle() const { return 0; }
    // The designed size a layout line of width or height 0 stands for.
    virtual Size DefaultSize() const { return {}; }
    // Runs once the window exists.
    virtual void Created() {}
    // Runs once every control of the form exists.
    virtual void Loaded() {}
    // Runs after SetFont.
    virtual void FontChanged() {}
    // For a control that sizes itself: its laid-out size from now on.
    void SetLaidOutSize(Size size);

private:
    friend class Form;
    void Create(Form& parent, const ControlLayout& layout, int id, bool startsGroup);

    Form* parent_ = nullptr;
    Bounds laidOut_;
    Anchors anchors_ = kAnchorLeftTop;
    Font font_;
};

}  // namespace tintframe::ui
