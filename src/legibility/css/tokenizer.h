#pragma once

#include <string_view>

#include "legibility/css/token.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe::css {

// The tokens of `css` as CSS Syntax 3 reads them (section 4, Tokenization),
// over bytes in an ANSI code page: a lead byte and its trail byte are one
// non-ASCII code point, which can never be a backslash or a quote. The
// preprocessing is done as the bytes are read: CR LF, CR and FF are one
// newline each, and a NUL is U+FFFD. Comments make no token. An escape of a
// code point past ASCII resolves to the code page's bytes through
// `encoder`, when there is one and the code page holds the character.
TokenList Tokenize(std::string_view css, const CodePage& codePage,
                   const AnsiEncoder* encoder = nullptr);

}  // namespace tintframe::css
