#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "legibility/colour/css_colour.h"
#include "legibility/css/computed_style.h"
#include "legibility/css/content_value.h"
#include "legibility/css/declared_value.h"
#include "legibility/css/font_size.h"

// The properties the cascade computes, one row each: a new property is a
// row here and its field in ComputedStyle.
namespace tintframe::css {

// What a property's functions work on while one element is computed.
struct PropertyRead {
    ComputedStyle& style;
    const ComputedStyle& parent;
    DeclaredValues& values;
    Content* content;  // a pseudo-element's content, when it is asked for
    FontSizeContext sizeContext;
    TracedColour bodyColour;  // what a quirks-mode table's colour is
    std::size_t editorBegin;  // where the editor's HTML begins in the page
    bool quirksMode;

    // Where `currentColor` stands for the element's own colour.
    ColourContext Own() const { return {style.colour.rgba, quirksMode}; }
};

struct ComputedProperty {
    std::string_view name;
    bool inherited;
    // Set the initial value; take the parent's.
    void (*initial)(PropertyRead&);
    void (*inherit)(PropertyRead&);
    // Store the value if it is valid for the property; false drops the
    // declaration. Null: no value of its own is read, only whether the
    // property is set (see `appearance`).
    bool (*read)(PropertyRead&, const DeclaredValue&);
    // Run before the value is looked for, set or not.
    void (*prepare)(PropertyRead&) = nullptr;
    // Computed only where a pseudo-element's content is asked for.
    bool contentOnly = false;
};

// The rows in the order the cascade computes them: row i is the bit 1 << i
// of a mask. `color` comes first, since the others' currentColor is it.
std::span<const ComputedProperty> ComputedProperties();

// The bit of custom properties ("--name").
inline constexpr std::uint32_t kCustomPropertyBit = 1u << 31;

// The longhands a declaration of this name sets, as bits of the rows, and
// the shorthand it is; no bits for a property the cascade does not read.
// The name is lower-case (a custom property as written).
struct PropertyName {
    std::uint32_t mask = 0;
    Shorthand shorthand = Shorthand::kNone;
};
PropertyName LookupProperty(std::string_view name);

// The names besides the rows' own that set rows: shorthands and aliases.
struct OtherName {
    std::string_view name;
    Shorthand shorthand;
    std::uint32_t mask;
};
std::span<const OtherName> OtherPropertyNames();

}  // namespace tintframe::css
