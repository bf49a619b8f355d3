#pragma once

#include <string>
#include <string_view>

#include "text/code_page.h"

namespace tintframe::ui {

// A file dialog filter written as "description|pattern|description|pattern"
// in the form the common dialogs read: each piece ended by a zero byte, and
// one more zero after the last. The text is in `cp`, walked by characters,
// so a trail byte 0x7C (as in the Shift-JIS minus sign) is no separator. An
// empty filter gives an empty result, which the dialogs take as "no filter".
std::string DialogFilter(std::string_view barSeparated, const CodePage& cp);

}  // namespace tintframe::ui
