#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "legibility/html/named_character_references.h"
#include "text/ansi_encoder.h"

namespace tintframe::html {

// The code point a numeric character reference stands for, as the numeric
// character reference end state decides: zero, surrogates and numbers past
// U+10FFFF become U+FFFD, and the C1 controls Windows-1252 gives printable
// characters become those characters. `number` is at most 0x110000 (larger
// numbers are clamped there by the caller).
char32_t NumericReferenceCodePoint(std::uint32_t number);

// The longest name of a named character reference that `text` starts with
// (the characters after "&"), and how many bytes it takes; reference is
// null when no name matches.
struct NamedReferenceMatch {
    const NamedCharacterReference* reference = nullptr;
    std::size_t length = 0;
};
NamedReferenceMatch MatchNamedReference(std::string_view text);

// Appends `first` (and `second`, unless 0) in the code page of `encoder` and
// returns true, or leaves `out` alone and returns false when the code page
// cannot hold them.
bool AppendCodePoints(const AnsiEncoder& encoder, char32_t first, char32_t second,
                      std::string& out);

}  // namespace tintframe::html
