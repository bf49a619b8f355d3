#pragma once

#include <cstddef>
#include <string_view>

namespace tintframe::colour {

// The tokens of CSS Syntax 3 that a colour value can hold. Names keep their
// source text, escapes and all; compare them with NameIs.
enum class ValueTokenKind {
    kEnd,
    kIdent,
    kFunction,  // name followed by "("; the name without the "("
    kHash,      // after "#"
    kNumber,
    kPercentage,
    kDimension,
    kComma,
    kSlash,
    kOpenParen,
    kCloseParen,
    kDelim,  // any other single character: "+", "-", "*", "!"...
    kOther,  // strings, at-keywords, brackets: never part of a colour
};

struct ValueToken {
    ValueTokenKind kind = ValueTokenKind::kEnd;
    std::string_view text;  // the whole token as written
    std::string_view name;  // ident, function or hash name; dimension unit
    double value = 0;       // number, percentage, dimension
    bool integer = false;   // a number written without "." or exponent
    bool spaceBefore = false;
    char delim = 0;
};

// Whether `name` (as written, perhaps with escapes) is `keyword`, ignoring
// ASCII case. `keyword` is lower case.
bool NameIs(std::string_view name, std::string_view keyword);

// Writes `name` with its escapes resolved and ASCII letters lowered into
// `buffer`; none if it does not fit or holds a character past ASCII.
std::string_view LowerAsciiName(std::string_view name, char* buffer, std::size_t capacity);

// Reads tokens one at a time from CSS text whose comments may or may not be
// gone. A function's arguments are read by a stream of their own, which
// ends at the function's ")" (or at the end of the text, as CSS closes what
// is left open).
class TokenStream {
public:
    explicit TokenStream(std::string_view text) : text_(text) {}

    ValueToken Next();
    // The token Next will return; read once and kept.
    const ValueToken& Peek();
    bool AtEnd() { return Peek().kind == ValueTokenKind::kEnd; }

    // After a kFunction or kOpenParen token: the stream of what lies inside,
    // and this stream moved past the closing ")".
    TokenStream Block();

    // Whether white space or a comment comes next.
    bool SpaceNext() const;

private:
    ValueToken Read(std::size_t& pos) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    ValueToken ahead_;
    std::size_t aheadEnd_ = 0;
    bool haveAhead_ = false;
};

}  // namespace tintframe::colour
