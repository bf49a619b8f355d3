#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace tintframe::ui {

// A multi-line editor with both scroll bars: lines never wrap. Its text is
// data, so it is read and written as bytes in the ANSI code page; what the
// code page lacks is read as numeric character references. Enter makes
// a new line; Tab leaves the editor, as in a dialog (the edit control asks its
// parent to move on). No length limit.
class Memo final : public Control {
public:
    // Runs after the user changed the text (typing, pasting, cutting, undo);
    // not for SetAnsiText.
    std::function<void()> OnChange;

    std::string AnsiText() const;
    void SetAnsiText(std::string_view text);
    void Command(WORD code) override;

protected:
    const wchar_t* ClassName() const override { return L"EDIT"; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;
};

}  // namespace tintframe::ui
