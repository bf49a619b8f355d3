#pragma once

#include "ui/control.h"

namespace tintframe::ui {

// A caption on the form; the focus passes it by. With AutoSize it takes the
// size of its text from its designed corner, whatever the font, so no
// character is cut off; without, it keeps its laid-out size.
class Label final : public Control {
public:
    enum class TextAlign { kLeft, kCenter };
    // Read when the window is made.
    TextAlign Alignment = TextAlign::kLeft;
    bool AutoSize = true;
    // A file's path: shown whole, "&" included, or with "..." in its middle
    // when it is too long for the label.
    bool ShowsPath = false;

protected:
    const wchar_t* ClassName() const override { return L"STATIC"; }
    DWORD Style() const override;
    void Created() override { FitText(); }
    void FontChanged() override { FitText(); }

private:
    void FitText();
};

// A caption in a sunken frame, sized as laid out.
class StaticText final : public Control {
protected:
    const wchar_t* ClassName() const override { return L"STATIC"; }
    DWORD Style() const override { return SS_LEFT | SS_SUNKEN; }
};

}  // namespace tintframe::ui
