#pragma once

#include <optional>
#include <string_view>

#include "ui/font.h"
#include "ui/portable/geometry.h"
#include "ui/window.h"

namespace tintframe::ui {

class Form;

// Notifications between our own windows, in the application's range of
// message numbers, so the system's controls never mistake them for theirs.
enum ControlMessage : UINT {
    CM_ENABLEDCHANGED = WM_APP + 0x100,
    CM_FONTCHANGED,
    CM_TEXTCHANGED,
    CM_SYSCOLORCHANGE,
    // wParam: the character; the answer is 1 when a control took it.
    CM_DIALOGCHAR,
    CM_MOUSEENTER,
    CM_MOUSELEAVE,
    // To the siblings of a speed button that latched down; wParam: its group
    // index, lParam: its window.
    CM_BUTTONPRESSED,
};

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
    // A notification from WM_NOTIFY, sent to the parent about this control;
    // nullopt leaves it to the standard handling.
    virtual std::optional<LRESULT> Notify(NMHDR& /*header*/) { return std::nullopt; }
    // Whether this control, coming after `previous` in the tab order, starts
    // a group of its own for the dialog keys; only a run of controls of one
    // kind (radio buttons) is one group.
    virtual bool StartsGroupAfter(const Control* /*previous*/) const { return true; }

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
