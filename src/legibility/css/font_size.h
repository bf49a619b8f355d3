#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/code_page.h"

namespace tintframe::css {

// A computed font size. Sizes that come from a keyword (medium, x-large,
// FONT SIZE=5) keep the keyword and a factor, as the browser does: its
// keyword table for monospace text is smaller (medium is 13 px there, not
// 16), and an element that turns monospace on or off takes the keyword's
// other size, scaled by the factor that em and % put on it.
struct FontSize {
    float px = 16;
    std::int8_t keyword = 3;  // 0 xx-small ... 3 medium ... 7 xxx-large; -1 none
    float factor = 1;

    friend bool operator==(const FontSize&, const FontSize&) = default;
};

// The keyword's size in pixels for the default fonts.
float KeywordFontSize(int keyword, bool monospace);

// The size again for text whose monospace setting may differ from the
// parent's.
FontSize RefitFontSize(FontSize size, bool monospace);

// What a font-size value computes to, given the parent's size and the
// root's. None when the value is not a font size. `quirksMode` takes a
// number without unit as pixels, as the browser does there.
struct FontSizeContext {
    FontSize parent;
    float rootPx = 16;
    bool monospace = false;
    bool quirksMode = false;
    int viewportWidth = 1280;
    int viewportHeight = 720;
};
std::optional<FontSize> ComputeFontSize(std::string_view value, const FontSizeContext& context);

// The keyword of FONT SIZE by the HTML Standard's rules for parsing a legacy
// font size ("+1", "-2", "5"): 1 is x-small ... 7 is xxx-large, as keyword
// numbers of FontSize. None when the value holds no digit.
std::optional<int> LegacyFontSizeKeyword(std::string_view value);

// The keyword's CSS name ("x-small").
std::string_view FontSizeKeywordName(int keyword);

// A font-weight value given the parent's weight: 1 to 1000, normal, bold,
// bolder, lighter. None when the value is not a weight.
std::optional<int> ComputeFontWeight(std::string_view value, int parentWeight);

}  // namespace tintframe::css
