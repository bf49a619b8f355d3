#pragma once

#include <span>
#include <string_view>

namespace tintframe::html {

struct NamedCharacterReference {
    std::string_view name;  // as written after "&", with its ";" where the standard has one
    char32_t first = 0;
    char32_t second = 0;  // 0 for the many references of one code point
};

// Every named character reference of the HTML Standard, those the standard
// also accepts without ";" listed a second time without it, in byte order
// of the names.
std::span<const NamedCharacterReference> NamedCharacterReferences();

}  // namespace tintframe::html
