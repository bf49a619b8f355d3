#pragma once

// What the files of the tokenizer's states share: the byte classes of the
// HTML Standard's tokenization section, the bytes that end a stretch of plain
// characters in each state, and the scans the hot states run.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "legibility/html/tokenizer.h"

namespace tintframe::html::tokenizer_bytes {

constexpr bool IsSpace(unsigned char c) {
    // CR counts: the input stream turns it into LF.
    return c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == '\r';
}
constexpr bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsAlpha(unsigned char c) {
    return IsUpper(c) || (c >= 'a' && c <= 'z');
}
constexpr bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsAlnum(unsigned char c) {
    return IsAlpha(c) || IsDigit(c);
}
constexpr char Lower(unsigned char c) {
    return static_cast<char>(IsUpper(c) ? c + ('a' - 'A') : c);
}

using ByteSet = std::array<bool, 256>;

constexpr ByteSet SetOf(std::string_view bytes) {
    ByteSet set{};
    for (const char c : bytes) set[static_cast<unsigned char>(c)] = true;
    return set;
}

// The bytes that end a stretch of plain characters in each state.
inline constexpr ByteSet kDataStops = SetOf(std::string_view("<&\r\0", 4));
inline constexpr ByteSet kRawtextStops = SetOf(std::string_view("<\r\0", 3));
inline constexpr ByteSet kPlaintextStops = SetOf(std::string_view("\r\0", 2));
inline constexpr ByteSet kDoubleQuotedStops = SetOf(std::string_view("\"&\r\0", 4));
inline constexpr ByteSet kSingleQuotedStops = SetOf(std::string_view("'&\r\0", 4));
inline constexpr ByteSet kUnquotedStops = SetOf(std::string_view("\t\n\f \r&>\0", 8));
inline constexpr ByteSet kCommentStops = SetOf("<-");

inline constexpr std::string_view kNul("\0", 1);

// The bytes that end a run of plain name bytes: white space, "/", ">", NUL,
// "=" (for attribute names) and every byte of a double-byte character.
constexpr ByteSet MakeNameStops(bool attribute) {
    ByteSet set = SetOf(std::string_view("\t\n\f \r/>\0", 8));
    if (attribute) set['='] = true;
    for (int byte = 0x80; byte < 0x100; ++byte) set[byte] = true;
    return set;
}
inline constexpr ByteSet kTagNameStops = MakeNameStops(false);
inline constexpr ByteSet kAttributeNameStops = MakeNameStops(true);

}  // namespace tintframe::html::tokenizer_bytes

namespace tintframe::html {

inline std::size_t Tokenizer::ScanTo(const std::array<bool, 256>& stops) const {
    // Locals, not pos_: a store through a char could change the member.
    const char* const data = input_.data();
    const std::size_t size = input_.size();
    std::size_t p = pos_;
    while (p < size && !stops[static_cast<unsigned char>(data[p])]) ++p;
    return p;
}

inline void Tokenizer::AppendName(std::string& name, const std::array<bool, 256>& stops) {
    // Lowered as it is read, a word at a time into the name: most names are
    // a few letters, too short for a separate scan to pay.
    const char* const data = input_.data();
    const std::size_t size = input_.size();
    std::size_t p = pos_;
    char buffer[32];
    std::size_t n = 0;
    while (p < size) {
        const auto c = static_cast<unsigned char>(data[p]);
        if (stops[c]) break;
        buffer[n++] = static_cast<char>(c | (static_cast<unsigned char>(c - 'A') < 26 ? 0x20 : 0));
        ++p;
        if (n == sizeof buffer) {
            name.append(buffer, n);
            n = 0;
        }
    }
    name.append(buffer, n);
    pos_ = p;
}

}  // namespace tintframe::html
