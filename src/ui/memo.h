#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"
#include "ui/font.h"

namespace tintframe::ui {

// A multi-line editor with both scroll bars: lines never wrap. Its text is
// data, so it is read and written as bytes in the ANSI code page. Enter makes
// a new line; Tab leaves the editor, as in a dialog (the edit control asks its
// parent to move on). No length limit.
class Memo final : public Control {
public:
    Memo() = default;
    ~Memo();

    std::string AnsiText() const;
    void SetAnsiText(std::string_view text);
    // A font of its own instead of the form's.
    void SetFont(const FontDescription& description);

protected:
    const wchar_t* ClassName() const override { return L"EDIT"; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;

private:
    Font font_;
};

}  // namespace tintframe::ui
