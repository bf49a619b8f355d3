#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "legibility/colour/rgb.h"
#include "text/code_page.h"

namespace tintframe {

// What an element's style attribute says about the colour of its text.
struct StyleColour {
    enum class Kind {
        kNone,        // no color declaration, or one that keeps the colour around it
        kColour,      // `colour` below
        kUnreadable,  // a colour we cannot read: the text is in some colour, not ours to guess
    };
    Kind kind = Kind::kNone;
    Rgb colour;
};

// The value of the declaration of `property` (lower case) that wins in a
// style attribute's value, trimmed and without "!important"; none when it
// has no such declaration. Declarations are read as StyleTextColour below
// reads them.
std::optional<std::string> StyleDeclaration(std::string_view style, std::string_view property,
                                            const CodePage& codePage);

// Reads the declarations of a style attribute's value (bytes in the ANSI code
// page). The last `color` declaration decides, an !important one before any
// plain one after it; background-color, border-color and the like are other
// properties. Comments, strings and escapes are stepped over as CSS does,
// character by character, so the trail byte of a double-byte character (ソ
// ends in "\") never escapes the ";" after it.
StyleColour StyleTextColour(std::string_view style, const CodePage& codePage);

}  // namespace tintframe
