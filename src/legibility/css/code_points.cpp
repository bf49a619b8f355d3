#include "legibility/css/code_points.h"

namespace tintframe::css {

void AppendCodePoint(std::uint32_t codePoint, std::string& out, const AnsiEncoder* encoder) {
    if (codePoint == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = kReplacementCharacter;
    }
    if (codePoint >= 0x80 && encoder != nullptr) {
        WideString chars;
        if (codePoint > 0xFFFF) {
            chars += static_cast<WideChar>(0xD800 + ((codePoint - 0x10000) >> 10));
            chars += static_cast<WideChar>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            chars += static_cast<WideChar>(codePoint);
        }
        if (encoder->TryEncode(chars, out)) return;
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
