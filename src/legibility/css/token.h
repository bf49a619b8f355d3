#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

namespace tintframe::css {

// The tokens of CSS Syntax 3. There is no EOF token: the list simply ends.
enum class TokenType : std::uint8_t {
    kIdent,
    kFunction,
    kAtKeyword,
    kHash,
    kString,
    kBadString,
    kUrl,
    kBadUrl,
    kDelim,
    kNumber,
    kPercentage,
    kDimension,
    kWhitespace,
    kCdo,
    kCdc,
    kColon,
    kSemicolon,
    kComma,
    kOpenSquare,
    kCloseSquare,
    kOpenParen,
    kCloseParen,
    kOpenCurly,
    kCloseCurly,
};

struct Token {
    TokenType type = TokenType::kDelim;
    // Numbers, percentages and dimensions: the "integer" type flag. Hashes:
    // the "id" type flag (what follows "#" could start an identifier).
    bool flag = false;
    // The value is not the source text as it stands (it had escapes, a NUL,
    // or a string's escaped newline): it lives in TokenList::resolved.
    bool resolved = false;
    char delim = 0;  // delim tokens: the code point, always ASCII
    // Where the token is written in the input.
    std::size_t offset = 0;
    std::size_t length = 0;
    // The name of an ident, function (without "("), at-keyword (without
    // "@") or hash (without "#"); a string's or url's contents; a
    // dimension's unit.
    std::size_t valueOffset = 0;
    std::size_t valueLength = 0;
    double number = 0;  // numbers, percentages, dimensions
};

// The tokens of one input, with what they refer to.
//
// Resolved values are bytes in the input's code page, with one convention:
// a backslash in them always starts a canonical escape, "\\" for a
// backslash itself and "\hex " (lower-case hex, one space) for a code point
// the code page cannot be counted on to hold (a non-ASCII code point given
// by an escape, U+FFFD for a NUL, a control character). So a resolved value
// is ready to be written back as CSS, and two spellings of the same name
// resolve to the same bytes.
struct TokenList {
    const CodePage* codePage = nullptr;  // what the source's bytes are in
    std::string_view source;
    std::vector<Token> tokens;
    std::string resolvedValues;

    std::string_view Text(const Token& token) const {
        return source.substr(token.offset, token.length);
    }
    std::string_view Value(const Token& token) const {
        return token.resolved
                   ? std::string_view(resolvedValues).substr(token.valueOffset, token.valueLength)
                   : source.substr(token.valueOffset, token.valueLength);
    }
    std::size_t size() const { return tokens.size(); }
    const Token& operator[](std::size_t index) const { return tokens[index]; }
};

}  // namespace tintframe::css
