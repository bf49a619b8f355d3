#include "legibility/colour/css_colour.h"

#include <array>

#include "legibility/colour/colour_parsing.h"
#include "legibility/colour/math_functions.h"
#include "legibility/colour/named_colours.h"

namespace tintframe {
namespace colour {
namespace {

Colour OpaqueColour(Rgb rgb) {
    return FromRgba(Opaque(rgb));
}

// A keyword: a named or system colour, transparent or currentColor.
std::optional<Colour> KeywordColour(std::string_view name, const ParseScope& scope) {
    // Longer than any keyword ("lightgoldenrodyellow", "inactivecaptiontext").
    std::array<char, 24> buffer;
    const std::string_view lower = LowerAsciiName(name, buffer.data(), buffer.size());
    if (lower.empty()) return std::nullopt;
    if (const auto named = ColourNamed(lower)) return OpaqueColour(*named);
    if (lower == "transparent") return FromRgba({0, 0, 0, 0});
    if (lower == "currentcolor") return FromRgba(scope.context.currentColour);
    if (const auto system = SystemColour(lower)) return FromRgba(*system);
    return std::nullopt;
}

// contrast-color(<color>): white or black, whichever has the larger WCAG 2
// contrast with the colour, white when they tie.
std::optional<Colour> ContrastColour(TokenStream& args, const ParseScope& scope) {
    const auto colour = ConsumeColour(args, scope.Deeper());
    if (!colour || !args.AtEnd()) return std::nullopt;
    const double luminance = Luminance(*colour);
    const double withWhite = 1.05 / (luminance + 0.05);
    const double withBlack = (luminance + 0.05) / 0.05;
    return OpaqueColour(withBlack > withWhite ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
}

// light-dark(<color>, <color>): the page is in the light scheme.
std::optional<Colour> LightDark(TokenStream& args, const ParseScope& scope) {
    const auto light = ConsumeColour(args, scope.Deeper());
    if (!light || args.Next().kind != TokenKind::kComma) return std::nullopt;
    const auto dark = ConsumeColour(args, scope.Deeper());
    if (!dark || !args.AtEnd()) return std::nullopt;
    return light;
}

}  // namespace

std::optional<Colour> ColourFromToken(const Token& token, TokenStream& stream,
                                      const ParseScope& scope) {
    switch (token.kind) {
        case TokenKind::kHash: {
            std::array<char, 8> buffer;
            const auto digits = LowerAsciiName(token.name, buffer.data(), buffer.size());
            const auto rgba = HexColour(digits);
            if (!rgba) return std::nullopt;
            return FromRgba(*rgba);
        }
        case TokenKind::kIdent: return KeywordColour(token.name, scope);
        case TokenKind::kFunction: {
            if (scope.depth >= kMaxNesting) return std::nullopt;
            TokenStream args = stream.Block();
            if (NameIs(token.name, "color-mix")) return ColourMix(args, scope);
            if (NameIs(token.name, "light-dark")) return LightDark(args, scope);
            if (NameIs(token.name, "contrast-color")) return ContrastColour(args, scope);
            return ColourFunction(token.name, args, scope);
        }
        default: return std::nullopt;
    }
}

std::optional<Colour> ConsumeColour(TokenStream& stream, const ParseScope& scope) {
    const Token token = stream.Next();
    return ColourFromToken(token, stream, scope);
}

}  // namespace colour

namespace {

bool IsCssSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<Rgba> ParseCssColour(std::string_view value, const ColourContext& context) {
    while (!value.empty() && IsCssSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsCssSpace(value.back())) value.remove_suffix(1);

    // The common cases without the tokenizer: "#rrggbb" and a plain name.
    if (value.size() > 1 && value.front() == '#') {
        const std::string_view digits = value.substr(1);
        bool hex = true;
        for (const char c : digits) hex = hex && IsHexDigit(c);
        if (hex) return colour::HexColour(digits);
    } else if (!value.empty() && value.size() <= 20) {
        bool letters = true;
        for (const char c : value) letters = letters && IsLetter(c);
        if (letters) {
            if (const auto named = ColourNamed(value)) return Opaque(*named);
        }
    }

    colour::TokenStream stream(value);
    const colour::Token token = stream.Next();
    const colour::ParseScope scope{context, 0};
    auto parsed = colour::ColourFromToken(token, stream, scope);
    if (parsed && stream.AtEnd()) return colour::Painted(*parsed);
    if (context.quirksMode && !parsed) {
        colour::TokenStream whole(value);
        const colour::Token only = whole.Next();
        if (whole.AtEnd()) return colour::HashlessHexColour(only);
    }
    return std::nullopt;
}

}  // namespace tintframe
