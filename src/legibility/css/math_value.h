#pragma once

#include <cstddef>
#include <optional>

#include "legibility/css/style_sheet.h"
#include "legibility/css/syntax_parser.h"

namespace tintframe::css {

// A number, length or resolution as a media query compares it.
struct MathValue {
    enum class Kind : unsigned char { kNumber, kLength, kResolution, kOther };
    Kind kind = Kind::kNumber;
    double value = 0;  // lengths in CSS pixels, resolutions in dppx
    bool integer = false;
};

// Reads a number, a dimension or a math function (calc(), min(), sin()...)
// of CSS Values 4, with lengths relative to the media context: em and rem
// 16px, the viewport units of its size, and the font-relative units as
// headless Chromium's default font measures them.
class MathEvaluator {
public:
    MathEvaluator(const SyntaxParser& syntax, const MediaContext& media)
        : syntax_(syntax), tokens_(syntax.Tokens()), media_(media) {}

    // The component value that starts at `index`; nothing when it is none
    // of these or its units do not add up.
    std::optional<MathValue> Evaluate(std::size_t index) const;

private:
    const SyntaxParser& syntax_;
    const TokenList& tokens_;
    MediaContext media_;
};

}  // namespace tintframe::css
