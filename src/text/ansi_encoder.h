#pragma once

#include <string>
#include <string_view>

namespace tintframe {

// UTF-16 text as the system hands it over: wchar_t is UTF-16 on Windows,
// and char16_t stands in for it elsewhere, so the same code is tested natively.
#ifdef _WIN32
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif
using WideString = std::basic_string<WideChar>;
using WideStringView = std::basic_string_view<WideChar>;

// Converts UTF-16 to an ANSI code page exactly or not at all: no "?" and no
// best fit (é as e) ever stand in for a character the code page lacks.
class AnsiEncoder {
public:
    virtual ~AnsiEncoder() = default;

    // Appends the bytes of `chars` to `out` and returns true when every
    // character has its own bytes in the code page; otherwise leaves `out`
    // as it was and returns false. `chars` holds whole characters (no lone
    // half of a surrogate pair cut off by the caller).
    virtual bool TryEncode(WideStringView chars, std::string& out) const = 0;

protected:
    AnsiEncoder() = default;
    AnsiEncoder(const AnsiEncoder&) = default;
    AnsiEncoder& operator=(const AnsiEncoder&) = default;
};

// The running system's ANSI code page: on Windows the system's own
// conversion; elsewhere UTF-8, which holds every character.
const AnsiEncoder& SystemAnsiEncoder();

}  // namespace tintframe
