#pragma once

#include <functional>
#include <memory>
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
    // The same text, converted straight from the edit control's own buffer
    // into one the editor keeps for the next read: a page after a page of
    // the same size allocates nothing, and the UTF-16 text is never copied.
    // Valid until the next call. A kept buffer much larger than the text is
    // given back, so one huge page does not hold its memory for the rest of
    // the session.
    std::string_view ReadAnsiText();
    // The text as the editor holds it, in UTF-16.
    std::wstring WideText() const;
    // Puts the caret before the character at UTF-16 index `at`, nothing
    // selected, and scrolls it into view.
    void PlaceCaret(std::size_t at);
    // Replaces the characters from `from` to `to` (UTF-16 indices) with
    // `text` as one edit, which one undo in the editor takes back whole, and
    // tells OnChange as typing does. The caret ends after the new text.
    void ReplaceRange(std::size_t from, std::size_t to, std::wstring_view text);
    void Command(WORD code) override;

protected:
    const wchar_t* ClassName() const override { return L"EDIT"; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;

private:
    // Where the control does not lend its buffer: a copy kept between reads.
    std::wstring_view CopyText();

    std::unique_ptr<wchar_t[]> wide_;
    std::size_t wideCapacity_ = 0;
    std::string ansi_;
};

}  // namespace tintframe::ui
