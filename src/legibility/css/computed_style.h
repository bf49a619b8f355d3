#pragma once

#include <cstdint>
#include <string>

#include "legibility/colour/rgba.h"
#include "legibility/css/custom_properties.h"
#include "legibility/css/font_size.h"
#include "legibility/css/provenance.h"

namespace tintframe::css {

// A colour and where it was written.
struct TracedColour {
    Rgba rgba{0, 0, 0, 255};
    Provenance::Id provenance = Provenance::kNone;

    friend bool operator==(const TracedColour&, const TracedColour&) = default;
};

// A paint that may follow the element's own `color` (SVG's fill, the text
// fill colour): currentColor stays a keyword until it is used, so a child
// with another colour paints in its own.
struct Paint {
    enum class Kind : std::uint8_t { kCurrentColour, kColour, kNone };
    Kind kind = Kind::kCurrentColour;
    TracedColour colour;

    friend bool operator==(const Paint&, const Paint&) = default;
};

// kShown is every other box, and no display given; kInline only `inline`
// as written, which no ::first-line or ::first-letter applies to.
enum class Display : std::uint8_t { kShown, kNone, kContents, kListItem, kInline };
enum class Visibility : std::uint8_t { kVisible, kHidden, kCollapse };

// list-style-type, as far as its marker's text goes: the counter styles
// whose first marker is known, a string, or none (a blank string too).
// Any other counter style's name draws as decimal.
enum class ListStyleType : std::uint8_t {
    kNone,
    kString,  // the cascade keeps the marker's text in listString
    kDisc,
    kCircle,
    kSquare,
    kDisclosureOpen,
    kDisclosureClosed,
    kDecimal,
    kDecimalLeadingZero,
    kLowerRoman,
    kUpperRoman,
    kLowerAlpha,
    kUpperAlpha,
    kLowerGreek,
    kCjkDecimal,
    kCjkIdeographic,  // japanese-informal and the Chinese informal styles too
    kJapaneseFormal,
    kHiragana,
    kKatakana,
    kHiraganaIroha,
    kKatakanaIroha,
    kCjkEarthlyBranch,
    kCjkHeavenlyStem,
};

// What a background image is: the page's own image (the BODY BACKGROUND the
// program writes), another image or gradient, or none.
enum class BackgroundImage : std::uint8_t { kNone, kPageImage, kOther };

// The computed values the report needs of one element: what decides the
// colour, the backing, whether it is drawn, and the text's size class.
// Each is computed by its property's row in computed_properties.cpp, and
// its default here is that property's initial value.
struct ComputedStyle {
    // Inherited.
    TracedColour colour;
    Paint textFill;                        // -webkit-text-fill-color
    Paint fill{Paint::Kind::kColour, {}};  // SVG text: black by default
    float fillOpacity = 1;
    Visibility visibility = Visibility::kVisible;
    FontSize fontSize;
    bool monospace = false;  // font-family is the generic monospace alone
    int fontWeight = 400;
    ListStyleType listStyleType = ListStyleType::kDisc;
    // A string type's or symbols()'s marker text; kept by the cascade for
    // the walk, one copy of each text, so the address stands for the text.
    const std::string* listString = nullptr;
    bool listInside = false;  // list-style-position: inside
    // Owned by the cascade, which keeps every set it makes for the walk.
    const CustomProperties* custom = nullptr;

    // Not inherited.
    TracedColour backgroundColour{{0, 0, 0, 0}, Provenance::kNone};
    BackgroundImage backgroundImage = BackgroundImage::kNone;
    Display display = Display::kShown;
    float opacity = 1;
    bool contentHidden = false;  // content-visibility: hidden
    bool nativeFace = true;      // no background, border or appearance from the page

    friend bool operator==(const ComputedStyle&, const ComputedStyle&) = default;
};

// The paint's colour for an element whose own colour is `colour`.
inline TracedColour Resolve(const Paint& paint, const TracedColour& colour) {
    return paint.kind == Paint::Kind::kCurrentColour ? colour : paint.colour;
}

}  // namespace tintframe::css
