#include "legibility/colour/css_colour.h"

#include <array>

#include "legibility/colour/colour_numeric.h"
#include "legibility/colour/colour_parsing.h"
#include "legibility/colour/named_colours.h"
#include "text/ascii.h"

namespace tintframe {
namespace colour {
namespace {

Colour OpaqueColour(Rgb rgb) {
    return FromRgba(Opaque(rgb));
}

// A keyword in lower case: a named or system colour, transparent or
// currentColor.
std::optional<Rgba> KeywordRgba(std::string_view lower, const ColourContext& context) {
    if (const auto named = ColourNamed(lower)) return Opaque(*named);
    if (lower == "transparent") return Rgba{0, 0, 0, 0};
    if (lower == "currentcolor") return context.currentColour;
    return SystemColour(lower);
}

// Longer than any keyword ("lightgoldenrodyellow", "inactivecaptiontext").
constexpr std::size_t kLongestKeyword = 24;

std::optional<Colour> KeywordColour(std::string_view name, const ParseScope& scope) {
    std::array<char, kLongestKeyword> buffer;
    const std::string_view lower = LowerAsciiName(name, buffer.data(), buffer.size());
    if (lower.empty()) return std::nullopt;
    const auto rgba = KeywordRgba(lower, scope.context);
    if (!rgba) return std::nullopt;
    return FromRgba(*rgba);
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
    if (!light || args.Next().kind != ValueTokenKind::kComma) return std::nullopt;
    const auto dark = ConsumeColour(args, scope.Deeper());
    if (!dark || !args.AtEnd()) return std::nullopt;
    return light;
}

}  // namespace

std::optional<Colour> ColourFromToken(const ValueToken& token, TokenStream& stream,
                                      const ParseScope& scope) {
    switch (token.kind) {
        case ValueTokenKind::kHash: {
            std::array<char, 8> buffer;
            const auto digits = LowerAsciiName(token.name, buffer.data(), buffer.size());
            const auto rgba = HexColour(digits);
            if (!rgba) return std::nullopt;
            return FromRgba(*rgba);
        }
        case ValueTokenKind::kIdent: return KeywordColour(token.name, scope);
        case ValueTokenKind::kFunction: {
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
    const ValueToken token = stream.Next();
    return ColourFromToken(token, stream, scope);
}

}  // namespace colour

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<Rgba> ParseCssColour(std::string_view value, const ColourContext& context) {
    while (!value.empty() && ascii::IsSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && ascii::IsSpace(value.back())) value.remove_suffix(1);

    // The common cases without the tokenizer: "#rrggbb" and a keyword.
    if (value.size() > 1 && value.front() == '#') {
        const std::string_view digits = value.substr(1);
        if (const auto hex = colour::HexColour(digits)) return hex;
        // Only an escape ("#\66 00") or a comment after it can still make
        // a colour of it.
        if (digits.find_first_of("\\/") == std::string_view::npos) return std::nullopt;
    } else if (!value.empty() && value.size() <= colour::kLongestKeyword) {
        std::array<char, colour::kLongestKeyword> buffer;
        bool word = true;
        for (std::size_t i = 0; i < value.size() && word; ++i) {
            const char c = value[i];
            word = IsLetter(c) || c == '-';
            buffer[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        if (word) {
            const auto keyword =
                colour::KeywordRgba(std::string_view(buffer.data(), value.size()), context);
            // Only quirks mode makes colours of other words ("abc").
            if (keyword || !context.quirksMode) return keyword;
        }
    }

    colour::TokenStream stream(value);
    const colour::ValueToken token = stream.Next();
    const colour::ParseScope scope{context, 0};
    auto parsed = colour::ColourFromToken(token, stream, scope);
    if (parsed && stream.AtEnd()) return colour::Painted(*parsed);
    if (context.quirksMode && !parsed) {
        colour::TokenStream whole(value);
        const colour::ValueToken only = whole.Next();
        if (whole.AtEnd()) return colour::HashlessHexColour(only);
    }
    return std::nullopt;
}

}  // namespace tintframe
