#pragma once

#include <string_view>

namespace tintframe::ui {

// The access key of a caption: the character after its "&", as it is
// underlined on screen. "&&" shows a plain "&" and marks nothing. 0 when the
// caption has none.
wchar_t AccessKeyOf(std::wstring_view caption);

}  // namespace tintframe::ui
