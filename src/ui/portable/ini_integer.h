#pragma once

#include <string_view>

namespace tintframe {

// The number in a settings value, as the settings file has always read it:
// leading spaces, then either a signed decimal or a hexadecimal number after
// "$", "x", "X", "0x" or "0X", and nothing after it. Hexadecimal 80000000 to
// FFFFFFFF are the negative numbers. Anything else, or a number out of the
// 32-bit range, gives `fallback`.
int ParseIniInteger(std::string_view text, int fallback);

}  // namespace tintframe
