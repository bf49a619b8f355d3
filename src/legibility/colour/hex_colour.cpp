// Hex colours: "#" and three, four, six or eight digits; and quirks mode's
// hex colour written without its "#".
#include <array>
#include <charconv>
#include <cstdint>

#include "legibility/colour/colour_parsing.h"

namespace tintframe::colour {
namespace {

// Each byte's value as a hex digit, or -1.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[static_cast<std::size_t>(c)] =
            static_cast<std::int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1);
    }
    return values;
}();

int HexValue(char c) {
    return kHexValues[static_cast<unsigned char>(c)];
}

bool AllHex(std::string_view text) {
    for (const char c : text) {
        if (HexValue(c) < 0) return false;
    }
    return true;
}

}  // namespace

std::optional<Rgba> HexColour(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<std::uint8_t, 4> bytes = {0, 0, 0, 255};
    const bool shortForm = n <= 4;
    int bad = 0;
    for (std::size_t i = 0; i < (shortForm ? n : n / 2); ++i) {
        const int high = HexValue(digits[shortForm ? i : 2 * i]);
        const int low = HexValue(digits[shortForm ? i : 2 * i + 1]);
        bad |= high | low;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if (bad < 0) return std::nullopt;
    return Rgba{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// An ident must be three or six hex digits ("abc", "ff0000"). A number
// must be a non-negative integer; its digits, and a dimension's unit as
// written, are padded with zeros to six ("123" is #000123, "+0ff" is
// #0000FF, "1e" #00001E); "1e3", "12.0" and "-1" are no colour.
std::optional<Rgba> HashlessHexColour(const ValueToken& token) {
    if (token.kind == ValueTokenKind::kIdent) {
        const std::string_view name = token.name;
        if ((name.size() == 3 || name.size() == 6) && AllHex(name)) return HexColour(name);
        return std::nullopt;
    }
    if (token.kind != ValueTokenKind::kNumber && token.kind != ValueTokenKind::kDimension) {
        return std::nullopt;
    }
    if (!token.integer || token.text.front() == '-' || token.value >= 1000000) return std::nullopt;
    std::array<char, 16> digits{};
    const auto [end, error] =
        std::to_chars(digits.data(), digits.data() + 6, static_cast<long>(token.value));
    if (error != std::errc{}) return std::nullopt;
    std::string_view number(digits.data(), static_cast<std::size_t>(end - digits.data()));
    const std::string_view unit = token.kind == ValueTokenKind::kDimension ? token.name : "";
    if (number.size() + unit.size() > 6) return std::nullopt;
    std::array<char, 6> padded;
    padded.fill('0');
    const std::size_t start = 6 - number.size() - unit.size();
    for (std::size_t i = 0; i < number.size(); ++i) padded[start + i] = number[i];
    for (std::size_t i = 0; i < unit.size(); ++i) padded[start + number.size() + i] = unit[i];
    return HexColour(std::string_view(padded.data(), padded.size()));
}

}  // namespace tintframe::colour
