#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/ansi_encoder.h"
#include "text/code_page.h"

// The code points CSS Syntax 3 reads, over bytes in an ANSI code page.
namespace tintframe::css {

constexpr int kEof = -1;
// Any code point from U+0080 up: a double-byte character, a single byte of
// the upper half, or U+FFFD, which a NUL becomes. CSS treats them all alike.
constexpr int kNonAscii = 0x80;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsNewline(int c) {
    return c == '\n' || c == '\r' || c == '\f';
}
constexpr bool IsWhitespace(int c) {
    return IsNewline(c) || c == '\t' || c == ' ';
}
constexpr bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsHexDigit(int c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr std::uint32_t HexValue(int c) {
    return static_cast<std::uint32_t>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
}
constexpr bool IsLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsIdentStartCodePoint(int c) {
    return IsLetter(c) || c == '_' || c == kNonAscii;
}
constexpr bool IsIdentCodePoint(int c) {
    return IsIdentStartCodePoint(c) || IsDigit(c) || c == '-';
}
constexpr bool IsNonPrintable(int c) {
    return (c >= 0 && c <= 8) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

// Appends a code point to a resolved value (see TokenList): ASCII as its
// byte, a backslash as "\\", a code point past ASCII as the code page's
// bytes when `encoder` has them, and what the code page cannot hold, or
// what must not be written raw, as "\hex ".
void AppendCodePoint(std::uint32_t codePoint, std::string& out, const AnsiEncoder* encoder);

// The input, read a code point at a time.
class CodePoints {
public:
    CodePoints(std::string_view text, const CodePage& codePage)
        : text_(text), codePage_(codePage) {}

    std::string_view Text() const { return text_; }
    std::size_t Size() const { return text_.size(); }

    // The code point that starts at byte `pos`: its ASCII value, kNonAscii,
    // or kEof past the end. A NUL reads as U+FFFD.
    int At(std::size_t pos) const {
        if (pos >= text_.size()) return kEof;
        const auto byte = static_cast<unsigned char>(text_[pos]);
        return byte == 0 || byte >= 0x80 ? kNonAscii : byte;
    }

    // Where the next code point starts. CR LF is one newline. A lead byte
    // takes its trail byte with it unless that byte cannot be one (an ASCII
    // byte below "@", or DEL): a browser then reads the lead byte alone and
    // the next byte as itself.
    std::size_t Next(std::size_t pos) const {
        if (pos >= text_.size()) return text_.size();
        if (pos + 1 == text_.size()) return pos + 1;
        const auto byte = static_cast<unsigned char>(text_[pos]);
        const auto after = static_cast<unsigned char>(text_[pos + 1]);
        if (byte == '\r') return after == '\n' ? pos + 2 : pos + 1;
        if (byte >= 0x80 && codePage_.IsLeadByte(byte) && after >= 0x40 && after != 0x7F) {
            return pos + 2;
        }
        return pos + 1;
    }

    // 4.3.8. Check if two code points are a valid escape.
    bool ValidEscape(std::size_t pos) const { return At(pos) == '\\' && !IsNewline(At(pos + 1)); }

    // 4.3.9. Check if three code points would start an ident sequence.
    bool StartsIdentSequence(std::size_t pos) const {
        const int c = At(pos);
        if (c == '-') {
            const int next = At(pos + 1);
            return IsIdentStartCodePoint(next) || next == '-' || ValidEscape(pos + 1);
        }
        if (IsIdentStartCodePoint(c)) return true;
        return c == '\\' && ValidEscape(pos);
    }

    // 4.3.10. Check if three code points would start a number.
    bool StartsNumber(std::size_t pos) const {
        const int c = At(pos);
        if (c == '+' || c == '-') {
            const int next = At(pos + 1);
            return IsDigit(next) || (next == '.' && IsDigit(At(pos + 2)));
        }
        if (c == '.') return IsDigit(At(pos + 1));
        return IsDigit(c);
    }

private:
    std::string_view text_;
    const CodePage& codePage_;
};

}  // namespace tintframe::css
