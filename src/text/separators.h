#pragma once

#include <cstddef>
#include <string_view>

#include "text/code_page.h"

namespace tintframe {

// Position of the next single-byte character that is one of `separators`,
// from the character boundary `from` on; npos if none. Walks characters, so
// the trail byte of a double-byte character is never taken for a separator.
std::size_t FindSeparator(std::string_view text, std::size_t from, std::string_view separators,
                          const CodePage& cp);

}  // namespace tintframe
