#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tintframe::css::math {

// A token as the math parser sees it, whichever tokenizer read it. A
// cursor over tokens gives these:
//   Token Next();             the next token past white space
//   const Token& Peek();      the token Next will give
//   bool SpaceNext() const;   whether white space follows what Next gave
//   Cursor Block();           after a function or "(": what lies inside,
//                             this cursor moved past its ")"
//   static std::string_view Lowered(std::string_view name, char* buffer,
//                                   std::size_t capacity);
//                             a name as written, escapes resolved, in
//                             lower case; empty when it does not fit
struct Token {
    enum class Kind : std::uint8_t {
        kEnd,
        kNumber,
        kPercentage,
        kDimension,
        kIdent,
        kFunction,
        kOpenParen,
        kComma,
        kDelim,
        kOther,
    };
    Kind kind = Kind::kEnd;
    char delim = 0;
    bool spaceBefore = false;
    double number = 0;
    std::string_view name;  // ident or function name, dimension unit: as written
};

}  // namespace tintframe::css::math
