#pragma once

#include <string>
#include <string_view>

namespace tintframe::ui {

// A file dialog filter written as "description|pattern|description|pattern"
// in the form the common dialogs read: each piece ended by a zero byte, and
// one more zero after the last. An empty filter gives an empty result, which
// the dialogs take as "no filter".
std::string DialogFilter(std::string_view barSeparated);

}  // namespace tintframe::ui
