#include "legibility/colour_value.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "legibility/ascii.h"
#include "legibility/colour/named_colours.h"

namespace tintframe {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool AllHex(std::string_view digits) {
    for (const char c : digits) {
        if (HexDigit(c) < 0) return false;
    }
    return true;
}

std::uint8_t HexByte(char high, char low) {
    return static_cast<std::uint8_t>(HexDigit(high) << 4 | HexDigit(low));
}

// Hex digits after "#": RGB, RGBA, RRGGBB or RRGGBBAA, with whether the
// alpha, if any, is fully opaque.
struct HexColour {
    Rgb colour;
    bool opaque = true;
};

std::optional<HexColour> ReadHexDigits(std::string_view digits) {
    if (!AllHex(digits)) return std::nullopt;
    if (digits.size() == 3 || digits.size() == 4) {
        const auto twice = [&](std::size_t i) { return HexByte(digits[i], digits[i]); };
        return HexColour{{twice(0), twice(1), twice(2)}, digits.size() == 3 || twice(3) == 0xFF};
    }
    if (digits.size() == 6 || digits.size() == 8) {
        const auto pair = [&](std::size_t i) { return HexByte(digits[i], digits[i + 1]); };
        return HexColour{{pair(0), pair(2), pair(4)}, digits.size() == 6 || pair(6) == 0xFF};
    }
    return std::nullopt;
}

// One component inside rgb(): a CSS number, perhaps a percentage.
struct Component {
    double value = 0;
    bool percent = false;
};

// The pieces between the parentheses of rgb(): components, and the commas
// and slash that separate them.
struct Piece {
    enum class Kind { kNumber, kComma, kSlash } kind;
    Component number;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A CSS number at `pos`: [+-] digits [. digits] [e [+-] digits], at least one
// digit before the exponent. Moves `pos` past it.
std::optional<double> ReadNumber(std::string_view text, std::size_t& pos) {
    std::size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double mantissa = 0;
    int scale = 0;  // power of ten the mantissa's digits are off by
    int digits = 0;
    const auto addDigit = [&](char c) {
        // Past 17 significant digits a digit changes nothing we round to.
        if (mantissa < 1e17) {
            mantissa = mantissa * 10 + (c - '0');
            return 0;
        }
        return 1;
    };
    while (i < text.size() && IsDigit(text[i])) {
        scale += addDigit(text[i++]);
        ++digits;
    }
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (addDigit(text[i++]) == 0) --scale;
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j++] == '-';
        }
        if (j < text.size() && IsDigit(text[j])) {
            int exponent = 0;
            while (j < text.size() && IsDigit(text[j])) {
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            scale += negativeExponent ? -exponent : exponent;
            i = j;
        }
    }
    pos = i;
    double value = mantissa;
    if (mantissa != 0 && scale != 0) {
        // Dividing by an exact power of ten keeps 127.5 exactly 127.5.
        const double power = std::pow(10.0, std::abs(scale));
        value = scale < 0 ? mantissa / power : mantissa * power;
    }
    return negative ? -value : value;
}

// At most r, g, b and alpha with the three commas between them.
struct PieceList {
    std::array<Piece, 7> items{};
    std::size_t count = 0;
};

std::optional<PieceList> Pieces(std::string_view inside) {
    PieceList list;
    std::size_t pos = 0;
    while (true) {
        while (pos < inside.size() && ascii::IsSpace(inside[pos])) ++pos;
        if (pos == inside.size()) return list;
        if (list.count == list.items.size()) return std::nullopt;
        Piece& piece = list.items[list.count++];
        if (inside[pos] == ',' || inside[pos] == '/') {
            piece.kind = inside[pos] == ',' ? Piece::Kind::kComma : Piece::Kind::kSlash;
            ++pos;
            continue;
        }
        const auto number = ReadNumber(inside, pos);
        if (!number) return std::nullopt;
        piece.kind = Piece::Kind::kNumber;
        piece.number.value = *number;
        if (pos < inside.size() && inside[pos] == '%') {
            piece.number.percent = true;
            ++pos;
        }
        // "10px" and "1e" are not numbers; neither is "1.2.3".
        if (pos < inside.size() && !ascii::IsSpace(inside[pos]) && inside[pos] != ',' &&
            inside[pos] != '/') {
            return std::nullopt;
        }
    }
}

std::uint8_t Channel(const Component& component) {
    double value = component.percent ? component.value * 255 / 100 : component.value;
    value = std::fmin(std::fmax(value, 0.0), 255.0);
    return static_cast<std::uint8_t>(std::floor(value + 0.5));
}

bool Opaque(const Component& alpha) {
    return alpha.percent ? alpha.value >= 100 : alpha.value >= 1;
}

// rgb( r g b [/ a] ) or, the older way, rgb( r, g, b [, a] ) where r, g and
// b are all numbers or all percentages. rgba() is the same function.
std::optional<Rgb> RgbFunction(std::string_view inside) {
    const auto pieces = Pieces(inside);
    if (!pieces) return std::nullopt;
    const auto& p = pieces->items;
    const std::size_t count = pieces->count;
    const auto is = [&](std::size_t i, Piece::Kind kind) { return i < count && p[i].kind == kind; };
    using Kind = Piece::Kind;

    std::array<Component, 3> rgb{};
    std::optional<Component> alpha;
    if (is(1, Kind::kComma)) {
        if (count != 5 && count != 7) return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            if (!is(i, i % 2 == 0 ? Kind::kNumber : Kind::kComma)) return std::nullopt;
        }
        rgb = {p[0].number, p[2].number, p[4].number};
        if (rgb[0].percent != rgb[1].percent || rgb[0].percent != rgb[2].percent) {
            return std::nullopt;
        }
        if (count == 7) alpha = p[6].number;
    } else {
        if (count != 3 && count != 5) return std::nullopt;
        if (!is(0, Kind::kNumber) || !is(1, Kind::kNumber) || !is(2, Kind::kNumber)) {
            return std::nullopt;
        }
        rgb = {p[0].number, p[1].number, p[2].number};
        if (count == 5) {
            if (!is(3, Kind::kSlash) || !is(4, Kind::kNumber)) return std::nullopt;
            alpha = p[4].number;
        }
    }
    if (alpha && !Opaque(*alpha)) return std::nullopt;
    return Rgb{Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2])};
}

}  // namespace

std::optional<Rgb> AttributeColour(std::string_view value) {
    value = ascii::Trim(value);
    if (const auto named = ColourNamed(value)) return named;
    if (value.size() == 4 && value[0] == '#' && AllHex(value.substr(1))) {
        return ReadHexDigits(value.substr(1))->colour;
    }
    if (value.size() == 7 && value[0] == '#') value.remove_prefix(1);
    if (value.size() == 6 && AllHex(value)) return ReadHexDigits(value)->colour;
    return std::nullopt;
}

std::optional<Rgb> CssColour(std::string_view value) {
    value = ascii::Trim(value);
    if (value.starts_with('#')) {
        const auto hex = ReadHexDigits(value.substr(1));
        if (!hex || !hex->opaque) return std::nullopt;
        return hex->colour;
    }
    for (const std::string_view function : {"rgb(", "rgba("}) {
        if (ascii::StartsWithIgnoringCase(value, function) && value.ends_with(')')) {
            return RgbFunction(value.substr(function.size(), value.size() - function.size() - 1));
        }
    }
    return ColourNamed(value);
}

}  // namespace tintframe
