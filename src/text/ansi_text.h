#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "text/ansi_encoder.h"

namespace tintframe {

// The three ways a UTF-16 text goes down to the ANSI code page without
// loss. Where the code page holds every character, all three give exactly
// the bytes of the system's own conversion.

// Text of the page: a character the code page lacks becomes a numeric
// character reference, "&#8364;" for €, one per character (a surrogate pair
// is one character); a lone half of a pair, which is no character at all,
// becomes "&#65533;", the replacement character a browser would show.
std::string ToAnsiText(WideStringView text, const AnsiEncoder& encoder);
// The same into `out`, which is emptied first: its memory is reused, so a
// caller that keeps `out` converts text after text without allocating.
void ToAnsiText(WideStringView text, const AnsiEncoder& encoder, std::string& out);

// Where byte offsets into ToAnsiText(text) fall in `text`: for each offset,
// in ascending order, the UTF-16 index of the character whose bytes hold it
// (text.size() for an offset at or past the end). So a place found in the
// page's bytes is found again in the editor's own text.
std::vector<std::size_t> WideIndicesOf(WideStringView text, const AnsiEncoder& encoder,
                                       std::span<const std::size_t> ansiOffsets);

// A path inside a URL reference: a character the code page lacks becomes
// its UTF-8 bytes percent-encoded ("é" as "%C3%A9"), and "%" and "#", which
// a browser would read as an escape and a fragment, become "%25" and "%23".
std::string ToAnsiReference(WideStringView path, const AnsiEncoder& encoder);

// The whole text in the code page, or false when some character is missing
// from it (`out` is then left empty).
bool ToAnsiExact(WideStringView text, const AnsiEncoder& encoder, std::string& out);

}  // namespace tintframe
