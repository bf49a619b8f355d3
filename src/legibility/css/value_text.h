#pragma once

#include <string>
#include <string_view>

#include "legibility/css/syntax_parser.h"
#include "legibility/css/token.h"
#include "text/code_page.h"

namespace tintframe::css {

// A resolved name (see TokenList) written as an identifier that reads back
// as the same name: CSSOM's "serialize an identifier".
void AppendIdentifier(std::string_view resolved, const CodePage& codePage, std::string& out);

// An ordinary property's value as CSS text: comments removed (a space
// where the tokens on either side would otherwise run together), each run of
// white space one space, names with escapes written with only the escapes
// they need; strings, urls and numbers as written.
std::string ValueText(const TokenList& tokens, TokenRange range, const CodePage& codePage);

// A custom property's value: the source as written from its first token to
// its last.
std::string_view RawValueText(const TokenList& tokens, TokenRange range);

// Where a value is written: the first byte of its first token, and the
// bytes up to the end of its last. An empty value has no bytes and stands
// where it would begin.
struct SourceSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};
SourceSpan SpanOf(const TokenList& tokens, TokenRange range);

}  // namespace tintframe::css
