#pragma once

#include <optional>
#include <string_view>

#include "legibility/colour/colour_spaces.h"
#include "legibility/colour/colour_tokens.h"
#include "legibility/colour/css_colour.h"

// The pieces of the CSS colour parser, one syntax a file; each takes the
// arguments of its function as a token stream that ends at its ")".
namespace tintframe::colour {

struct ParseScope {
    const ColourContext& context;
    int depth = 0;  // colours within colours so far

    ParseScope Deeper() const { return {context, depth + 1}; }
};

// One <color> whose first token, `token`, has just been read from `stream`.
std::optional<Colour> ColourFromToken(const ValueToken& token, TokenStream& stream,
                                      const ParseScope& scope);

// One <color> read from `stream`.
std::optional<Colour> ConsumeColour(TokenStream& stream, const ParseScope& scope);

// rgb(), rgba(), hsl(), hsla(), hwb(), lab(), lch(), oklab(), oklch() and
// color(), absolute or relative ("from"); none for other names.
std::optional<Colour> ColourFunction(std::string_view name, TokenStream& args,
                                     const ParseScope& scope);

// color-mix()'s arguments.
std::optional<Colour> ColourMix(TokenStream& args, const ParseScope& scope);

// A colour space's name as color() and color-mix() spell it ("display-p3",
// "xyz" for xyz-d65); `polar` also admits hsl, hwb, lab, lch, oklab and oklch.
std::optional<Space> PredefinedSpace(std::string_view name, bool polar);

// #RGB, #RGBA, #RRGGBB or #RRGGBBAA: the digits after "#".
std::optional<Rgba> HexColour(std::string_view digits);

// Quirks mode's hex colour without "#": the value's one token.
std::optional<Rgba> HashlessHexColour(const ValueToken& token);

// The system colours (Canvas, LinkText, ButtonFace...) and the old
// -webkit-link and -webkit-activelink, as Chromium's default light scheme
// has them; `name` in lower case.
std::optional<Rgba> SystemColour(std::string_view name);

}  // namespace tintframe::colour
