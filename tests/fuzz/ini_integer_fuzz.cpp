// Fuzzes the settings file's number rule against a model written here from
// the rule itself, on the C library's own conversions: leading spaces, then a
// signed decimal or a "$", "x", "X", "0x", "0X" hexadecimal, nothing after.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "ui/portable/ini_integer.h"

namespace tintframe {
namespace {

bool AllOf(std::string_view text, int (*test)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [test](char c) {
        return test(static_cast<unsigned char>(c)) != 0;
    });
}

std::optional<int> Hexadecimal(std::string_view digits) {
    if (!AllOf(digits, std::isxdigit)) return std::nullopt;
    const std::string copy(digits);
    errno = 0;
    const unsigned long long value = std::strtoull(copy.c_str(), nullptr, 16);
    if (errno == ERANGE || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<int>(static_cast<std::uint32_t>(value));  // 80000000 up: negative
}

std::optional<int> Decimal(std::string_view text) {
    const std::string_view digits =
        text.starts_with('+') || text.starts_with('-') ? text.substr(1) : text;
    if (!AllOf(digits, std::isdigit)) return std::nullopt;
    const std::string copy(text);
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> Model(std::string text) {
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.replace(0, 2, "$");
    }
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(start);
    if (rest.starts_with("0x") || rest.starts_with("0X")) return Hexadecimal(rest.substr(2));
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        return Hexadecimal(rest.substr(1));
    }
    return Decimal(rest);
}

std::string Printed(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

}  // namespace
}  // namespace tintframe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tintframe::ParseIniInteger;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> expected = tintframe::Model(text);

    // The fallback comes back exactly when the text holds no number.
    for (const int fallback : {42, -1, INT_MIN}) {
        FUZZ_CHECK(ParseIniInteger(text, fallback) == expected.value_or(fallback));
    }
    if (expected) {
        // Whatever was read, written back in decimal or hexadecimal, reads the same.
        FUZZ_CHECK(ParseIniInteger(std::to_string(*expected), 42) == *expected);
        FUZZ_CHECK(ParseIniInteger(tintframe::Printed("$%X", *expected), 42) == *expected);
        FUZZ_CHECK(ParseIniInteger(tintframe::Printed("0x%x", *expected), 42) == *expected);
    }
    return 0;
}
