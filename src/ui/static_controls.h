#pragma once

#include "ui/control.h"

namespace tintframe::ui {

// A caption on the form; the focus passes it by. It takes the size of its
// text, whatever the font, so no character is cut off.
class Label final : public Control {
protected:
    const wchar_t* ClassName() const override { return L"STATIC"; }
    DWORD Style() const override { return SS_LEFT; }
    void Created() override;
};

// A caption in a sunken frame, sized as laid out.
class StaticText final : public Control {
protected:
    const wchar_t* ClassName() const override { return L"STATIC"; }
    DWORD Style() const override { return SS_LEFT | SS_SUNKEN; }
};

}  // namespace tintframe::ui
