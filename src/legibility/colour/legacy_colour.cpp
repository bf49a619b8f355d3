#include "legibility/colour/legacy_colour.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "legibility/colour/named_colours.h"
#include "text/ascii.h"

namespace tintframe {
namespace {

// Each byte's value as a hex digit, or -1: one load instead of three
// comparisons, for a page that spells thousands of colours.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
    std::array<std::int8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(value);
    }
    return table;
}();

int HexValue(char c) {
    return kHexDigits[static_cast<unsigned char>(c)];
}

// Chromium strips more than the HTML Standard's ASCII white space from the
// ends: vertical tab too, and Unicode's spaces, of which Shift-JIS holds the
// ideographic space (81 40).
bool IsStrippedByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Shift-JIS alone among the double-byte ANSI code pages leaves 0xA1 a byte
// of its own (half-width katakana), so 81 40 is its ideographic space there
// and some other character elsewhere.
bool HasIdeographicSpace(const CodePage& codePage) {
    return codePage.IsLeadByte(0x81) && !codePage.IsLeadByte(0xA1);
}

std::string_view Strip(std::string_view value, const CodePage& codePage) {
    const bool ideographic = HasIdeographicSpace(codePage);
    while (true) {
        if (!value.empty() && IsStrippedByte(value.front())) {
            value.remove_prefix(1);
        } else if (ideographic && value.starts_with("\x81\x40")) {
            value.remove_prefix(2);
        } else {
            break;
        }
    }
    while (true) {
        if (!value.empty() && IsStrippedByte(value.back())) {
            value.remove_suffix(1);
            continue;
        }
        // A trailing 81 40 is the space only when 81 begins a character.
        if (!ideographic || !value.ends_with("\x81\x40")) break;
        std::size_t pos = 0;
        while (pos + 2 < value.size()) pos += codePage.CharLength(value, pos);
        if (pos != value.size() - 2) break;
        value.remove_suffix(2);
    }
    return value;
}

std::optional<Rgb> SixDigits(std::string_view value) {
    const std::string_view six = value.starts_with('#') ? value.substr(1) : value;
    if (six.size() != 6) return std::nullopt;
    std::array<int, 6> digits{};
    int any = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        digits[i] = HexValue(six[i]);
        any |= digits[i];
    }
    if (any < 0) return std::nullopt;
    const auto pair = [&](std::size_t i) {
        return static_cast<std::uint8_t>(digits[i] << 4 | digits[i + 1]);
    };
    return Rgb{pair(0), pair(2), pair(4)};
}

}  // namespace

// The HTML Standard's rules for parsing a legacy colour value, a character
// being one byte or one double-byte character of the code page.
std::optional<Rgb> ParseLegacyColour(std::string_view value, const CodePage& codePage) {
    if (value.empty()) return std::nullopt;
    // "#rrggbb" and "rrggbb", the common case, as the general rule below
    // reads them; no colour's name is six hex digits. Written bare, there
    // is nothing to strip from its ends.
    if (const auto six = SixDigits(value)) return six;
    value = Strip(value, codePage);
    if (const auto six = SixDigits(value)) return six;
    if (ascii::EqualIgnoringCase(value, "transparent")) return std::nullopt;
    if (const auto named = ColourNamed(value)) return named;
    if (value.size() == 4 && value[0] == '#' && HexValue(value[1]) >= 0 &&
        HexValue(value[2]) >= 0 && HexValue(value[3]) >= 0) {
        const auto twice = [&](std::size_t i) {
            return static_cast<std::uint8_t>(HexValue(value[i]) * 17);
        };
        return Rgb{twice(1), twice(2), twice(3)};
    }

    // The first 128 characters, each a hex digit or "0"; a leading "#" goes.
    std::array<char, 129> digits;
    std::size_t length = 0;
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < value.size() && characters < 128; ++characters) {
        const std::size_t size = codePage.CharLength(value, pos);
        const char c = value[pos];
        pos += size;
        if (characters == 0 && c == '#') continue;
        digits[length++] = size == 1 && HexValue(c) >= 0 ? c : '0';
    }
    if (length == 0) digits[length++] = '0';
    while (length % 3 != 0) digits[length++] = '0';

    std::size_t part = length / 3;
    std::array<std::size_t, 3> start = {0, part, 2 * part};
    if (part > 8) {
        for (std::size_t& s : start) s += part - 8;
        part = 8;
    }
    while (part > 2 && digits[start[0]] == '0' && digits[start[1]] == '0' &&
           digits[start[2]] == '0') {
        for (std::size_t& s : start) ++s;
        --part;
    }
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
        int v = 0;
        for (std::size_t j = 0; j < std::min<std::size_t>(part, 2); ++j) {
            v = v * 16 + HexValue(digits[start[i] + j]);
        }
        channels[i] = static_cast<std::uint8_t>(v);
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

}  // namespace tintframe
