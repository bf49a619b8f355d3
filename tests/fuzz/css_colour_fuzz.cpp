// Fuzzes the CSS and legacy colour parsers. Neither may crash or run away on
// any text; "#rrggbb" always reads back as its own digits; white space
// around a value changes nothing; quirks mode only adds colours, never
// changes one; and a legacy attribute value gives some colour unless it is
// empty or says "transparent".

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "legibility/colour/css_colour.h"
#include "legibility/colour/legacy_colour.h"
#include "text/code_page.h"

namespace {

using tintframe::ColourContext;
using tintframe::ParseCssColour;
using tintframe::Rgba;

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool IsCssSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsCssSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsCssSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first bytes, when there are some, are also the current colour.
    const Rgba current{size > 0 ? data[0] : std::uint8_t{10}, size > 1 ? data[1] : std::uint8_t{20},
                       size > 2 ? data[2] : std::uint8_t{30}, 255};
    const ColourContext standards{current, false};
    const ColourContext quirks{current, true};

    const auto colour = ParseCssColour(input, standards);
    const auto quirky = ParseCssColour(input, quirks);
    if (colour) FUZZ_CHECK(quirky == colour);

    // "#rrggbb" of the first three bytes, in either case, reads back.
    if (size >= 3) {
        char hex[8];
        std::snprintf(hex, sizeof hex, size % 2 == 0 ? "#%02x%02x%02x" : "#%02X%02X%02X", data[0],
                      data[1], data[2]);
        FUZZ_CHECK(ParseCssColour(hex, standards) == (Rgba{data[0], data[1], data[2], 255}));
    }
    const std::string_view trimmed = Trimmed(input);
    if (trimmed.size() == 7 && trimmed[0] == '#') {
        bool hex = true;
        for (const char c : trimmed.substr(1)) hex = hex && IsHex(c);
        if (hex) {
            const auto byte = [&](std::size_t i) {
                return static_cast<std::uint8_t>(HexValue(trimmed[i]) << 4 |
                                                 HexValue(trimmed[i + 1]));
            };
            FUZZ_CHECK(colour == (Rgba{byte(1), byte(3), byte(5), 255}));
        }
    }

    // White space around the value; a trailing "\" would escape it.
    if (input.find('\\') == std::string_view::npos) {
        const std::string spaced = " \t" + std::string(input) + "\n ";
        FUZZ_CHECK(ParseCssColour(spaced, standards) == colour);
    }

    const auto legacy = tintframe::ParseLegacyColour(input, tintframe::ShiftJisCodePage());
    if (!legacy) {
        FUZZ_CHECK(input.empty() || Lowered(input).find("transparent") != std::string::npos);
    }
    return 0;
}
