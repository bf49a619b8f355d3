#pragma once

#include <windows.h>

#include "text/code_page.h"

namespace tintframe {

// The system's ANSI code page, case-blind by the rules of `locale`. The
// bytes are always read in the ANSI code page, whatever code page the
// locale itself has: a Japanese system with English regional settings
// still names its files in Shift-JIS.
class WindowsAnsiCodePage final : public CodePage {
public:
    explicit WindowsAnsiCodePage(LCID locale = LOCALE_USER_DEFAULT) : locale_(locale) {}

    bool IsLeadByte(unsigned char byte) const override;
    bool EqualIgnoreCase(std::string_view a, std::string_view b) const override;

private:
    LCID locale_;
};

}  // namespace tintframe
