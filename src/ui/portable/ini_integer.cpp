#include "ui/portable/ini_integer.h"

#include <cstdint>
#include <optional>

namespace tintframe {

namespace {

std::optional<int> DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value < 0 || value >= base) return std::nullopt;
    return value;
}

// All of `digits` in `base`, or nothing when one is not a digit or the value
// passes `limit`.
std::optional<std::uint64_t> Magnitude(std::string_view digits, int base, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::optional<int> digit = DigitValue(c, base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::string_view HexDigitsAfterPrefix(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) return text.substr(2);
    return text.substr(1);
}

}  // namespace

int ParseIniInteger(std::string_view text, int fallback) {
    std::string_view rest = text;
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest.empty()) return fallback;

    // "0x" and "0X" read the same as "$" ("0x" alone has no digits either way).
    const bool hex = rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X' ||
                     rest.starts_with("0x") || rest.starts_with("0X");
    if (hex) {
        const std::optional<std::uint64_t> value =
            Magnitude(HexDigitsAfterPrefix(rest), 16, 0xFFFFFFFFu);
        if (!value) return fallback;
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*value)));
    }

    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    const std::optional<std::uint64_t> value = Magnitude(rest, 10, limit);
    if (!value) return fallback;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(*value)
                                     : static_cast<std::int64_t>(*value));
}

}  // namespace tintframe
