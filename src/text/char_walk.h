#pragma once

#include <cstddef>
#include <string_view>

#include "text/code_page.h"

namespace tintframe {

// Bytes taken by the character at `pos`: a lead byte and the byte after it
// are one character, unless that byte is below 0x40. No ANSI code page has
// such trail bytes, and a browser then reads the lead byte alone and the
// next byte as itself, so "<", quotes, ";" and ":" always stand for
// themselves while a trail byte that looks like "\" or a letter does not.
inline std::size_t CharLengthAt(const CodePage& codePage, std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && static_cast<unsigned char>(text[pos + 1]) < 0x40) return 1;
    return codePage.CharLength(text, pos);
}

}  // namespace tintframe
