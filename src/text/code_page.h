#pragma once

#include <cstddef>
#include <string_view>

namespace tintframe {

// The byte rules of an ANSI code page that path and text code must respect:
// which bytes begin a double-byte character, and when two strings are equal
// ignoring case. Data in this program is bytes in such a code page, so code
// that scans for "\" or ":" walks characters with CharLength, never bytes.
class CodePage {
public:
    virtual ~CodePage() = default;

    virtual bool IsLeadByte(unsigned char byte) const = 0;
    virtual bool EqualIgnoreCase(std::string_view a, std::string_view b) const = 0;

    // Bytes taken by the character starting at pos: 2 for a lead byte with a
    // byte after it, else 1. A lead byte at the very end stands alone.
    std::size_t CharLength(std::string_view text, std::size_t pos) const {
        return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
    }

protected:
    CodePage() = default;
    CodePage(const CodePage&) = default;
    CodePage& operator=(const CodePage&) = default;
};

// Shift-JIS (code page 932) rules, the same on every platform.
const CodePage& ShiftJisCodePage();

// The running system's ANSI code page: on Windows the system's own functions;
// elsewhere UTF-8, where no byte of a multi-byte character can be "\" or ":".
const CodePage& SystemCodePage();

}  // namespace tintframe
