#pragma once

// What the files of the tokenizer's states share: the byte classes of the
// HTML Standard's tokenization section, the bytes that end a stretch of plain
// characters in each state.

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
