#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "legibility/colour/css_colour.h"
#include "legibility/css/computed_style.h"
#include "legibility/css/font_size.h"

// Readers of the values of the properties the report computes. Each returns
// none for a value that is not valid for its property, so the cascade can
// drop the declaration and let an earlier one apply.
namespace tintframe::css::values {

std::optional<Display> ParseDisplay(std::string_view value);
std::optional<Visibility> ParseVisibility(std::string_view value);
std::optional<float> ParseAlphaValue(std::string_view value);  // opacity, fill-opacity
std::optional<bool> ParseContentHidden(std::string_view value);
std::optional<BackgroundImage> ParseBackgroundImage(std::string_view value);
// Whether a font-family list is the generic monospace alone; none when the
// list is not valid.
std::optional<bool> ParseMonospace(std::string_view value);

// The `background` shorthand: its colour (transparent when it sets none)
// and whether it has an image or gradient.
struct Background {
    Rgba colour{0, 0, 0, 0};
    BackgroundImage image = BackgroundImage::kNone;
};
std::optional<Background> ParseBackground(std::string_view value, const ColourContext& context);

// The `font` shorthand: size, weight and family, the others reset.
struct Font {
    FontSize size;
    int weight = 400;
    bool monospace = false;
};
std::optional<Font> ParseFont(std::string_view value, FontSizeContext sizeContext,
                              int parentWeight);

// SVG's fill and the text fill colour: none, currentColor, a colour, or a
// url() with a colour to fall back on.
std::optional<Paint> ParsePaint(std::string_view value, const ColourContext& context,
                                bool allowNone);

// list-style-type, list-style-position and their shorthand; the shorthand
// resets what it does not give.
struct ListStyle {
    ListStyleType type = ListStyleType::kDisc;
    std::string text;  // kString's marker text
    bool inside = false;
};
std::optional<ListStyle> ParseListStyleType(std::string_view value);
std::optional<ListStyle> ParseListStylePosition(std::string_view value);
std::optional<ListStyle> ParseListStyle(std::string_view value);

}  // namespace tintframe::css::values
