#pragma once

#include <string_view>

#include "legibility/css/token.h"
#include "text/code_page.h"

namespace tintframe::css {

// The tokens of `css` as CSS Syntax 3 reads them (section 4, Tokenization),
// over bytes in an ANSI code page: a lead byte and its trail byte are one
// non-ASCII code point, which can never be a backslash or a quote. The
// preprocessing is done as the bytes are read: CR LF, CR and FF are one
// newline each, and a NUL is U+FFFD. Comments make no token.
TokenList Tokenize(std::string_view css, const CodePage& codePage);

}  // namespace tintframe::css
