#pragma once

#include "ui/control.h"

namespace tintframe::ui {

// A single-line edit in a sunken frame; a long text scrolls sideways. A
// read-only one shows the face colour, as the system draws it, and still lets
// the user select and copy its text; Tab into it selects the whole text.
class Edit final : public Control {
public:
    // Read when the window is made.
    bool ReadOnly = false;

protected:
    const wchar_t* ClassName() const override { return L"EDIT"; }
    DWORD Style() const override {
        return ES_AUTOHSCROLL | WS_TABSTOP | (ReadOnly ? ES_READONLY : 0);
    }
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
};

}  // namespace tintframe::ui
