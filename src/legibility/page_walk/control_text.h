#pragma once

#include <cstddef>
#include <string>

#include "legibility/colour/rgba.h"
#include "legibility/html/document.h"
#include "text/ansi_encoder.h"

namespace tintframe {

// The text a form control draws itself, from its attributes and options:
// an input's value (or its placeholder, drawn in ::placeholder's style),
// a button input's value or the browser's label, the chosen option of a
// drop-down <select>.
struct ControlText {
    enum class Kind : std::uint8_t {
        kNone,         // draws no text of its own (a checkbox, a range)
        kValue,        // in the control's colour
        kPlaceholder,  // in the placeholder's colour
        kChildren,     // its children are drawn as usual (a list-box select)
    };
    Kind kind = Kind::kNone;
    std::string text;
    std::size_t offset = 0;  // where the text is written, or the control's tag
};

// For input and select elements; the encoder writes a password's bullets.
ControlText TextOfControl(const html::Document& document, html::NodeId control,
                          const AnsiEncoder& encoder);

// Whether a <select> shows as a list box (multiple, or a size above 1)
// rather than a drop-down.
bool IsListBox(const html::Node& select);

// The placeholder of a textarea with nothing in it.
ControlText TextareaPlaceholder(const html::Document& document, html::NodeId textarea);

// The colour Chromium's own sheet gives placeholders.
inline constexpr Rgba kPlaceholderColour{117, 117, 117, 255};

// The face Chromium paints a drop-down on where the page leaves its look to
// the browser, whatever its computed background (#EFEFEF).
inline constexpr Rgba kDropDownFace{255, 255, 255, 255};

}  // namespace tintframe
