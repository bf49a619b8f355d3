#include "legibility/css/code_points.h"

namespace tintframe::css {

void AppendCodePoint(std::uint32_t codePoint, std::string& out) {
    if (codePoint == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = kReplacementCharacter;
    }
    if (codePoint == '\\') {
        out += "\\\\";
        return;
    }
    if (codePoint >= 0x20 && codePoint < 0x7F) {
        out += static_cast<char>(codePoint);
        return;
    }
    // Control characters and code points the code page may lack stay
    // escaped, in the one spelling CSSOM's serialization uses.
    constexpr char kHex[] = "0123456789abcdef";
    char digits[8];
    int count = 0;
    do {
        digits[count++] = kHex[codePoint & 0xF];
        codePoint >>= 4;
    } while (codePoint != 0);
    out += '\\';
    while (count > 0) out += digits[--count];
    out += ' ';
}

}  // namespace tintframe::css
