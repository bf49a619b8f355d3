#include <cstdint>

#include "text/code_page.h"

namespace tintframe {
namespace {

// A character as one number: a single byte, or lead byte * 256 + trail byte.
std::uint16_t CharCode(std::string_view text, std::size_t pos, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (length == 1) return lead;
    return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[pos + 1]));
}

// Maps upper-case letters to lower case: ASCII, and the full-width Latin,
// Greek and Cyrillic letters of JIS X 0208, which Windows also folds.
std::uint16_t FoldCase(std::uint16_t code) {
    if (code >= 'A' && code <= 'Z') return static_cast<std::uint16_t>(code + ('a' - 'A'));
    if (code >= 0x8260 && code <= 0x8279) return static_cast<std::uint16_t>(code + 0x21);
    if (code >= 0x839F && code <= 0x83B6) return static_cast<std::uint16_t>(code + 0x20);
    if (code >= 0x8440 && code <= 0x8460) {
        // Lower-case Cyrillic skips 0x847F, which is no character.
        const int index = code - 0x8440;
        return static_cast<std::uint16_t>(index < 15 ? 0x8470 + index : 0x8471 + index);
    }
    return code;
}

class ShiftJis final : public CodePage {
public:
    bool IsLeadByte(unsigned char byte) const override {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }

    bool EqualIgnoreCase(std::string_view a, std::string_view b) const override {
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < a.size() && j < b.size()) {
            const std::size_t lengthA = CharLength(a, i);
            const std::size_t lengthB = CharLength(b, j);
            if (FoldCase(CharCode(a, i, lengthA)) != FoldCase(CharCode(b, j, lengthB))) {
                return false;
            }
            i += lengthA;
            j += lengthB;
        }
        return i == a.size() && j == b.size();
    }
};

}  // namespace

const CodePage& ShiftJisCodePage() {
    static const ShiftJis codePage;
    return codePage;
}

}  // namespace tintframe
