#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Small readers over a declaration's value as CSS text: enough to take a
// value apart into its space- and comma-separated pieces and to read numbers
// and keywords, without a second tokenizer of the whole syntax.
namespace tintframe::css::value {

// One piece of a value at the top level: a word, a number with its unit, a
// string, a function with its arguments, or a single "/" or ",".
struct Component {
    std::string_view text;
    bool function = false;  // text is "name(...)"
};

// The value's top-level pieces, comments and white space between them
// dropped. Parentheses and strings are kept whole; an unclosed one runs to
// the end.
std::vector<Component> Components(std::string_view value);

// The name of a function component, lower-case ASCII compared by the caller
// ("url", "linear-gradient"); empty for anything else.
std::string_view FunctionName(const Component& component);

// The text between a function's parentheses.
std::string_view FunctionArguments(const Component& component);

bool IsKeyword(std::string_view text, std::string_view keyword);  // ASCII case-blind

// A CSS-wide keyword: the whole value is one of them.
enum class WideKeyword : unsigned char {
    kNone,
    kInherit,
    kInitial,
    kUnset,
    kRevert,
    kRevertLayer,
};
WideKeyword WideKeywordOf(std::string_view value);

// Whether the value refers to var() anywhere (ASCII case-blind, outside
// strings and comments).
bool HasVar(std::string_view value);

// A number with its unit ("12px", "1.5em", "50%", "0", "-3e1PT" with the
// unit as written); none for anything else.
struct Dimension {
    double number = 0;
    std::string_view unit;  // empty for a plain number; "%" for a percentage
};
std::optional<Dimension> ParseDimension(std::string_view text);

}  // namespace tintframe::css::value
