#pragma once

#include <cstddef>

#include "legibility/css/style_sheet.h"
#include "legibility/css/syntax_parser.h"
#include "text/code_page.h"

namespace tintframe::css {

// A parsed declaration as the cascade takes it: its name (lower-case unless
// a custom property), its value as CSS text, and where that is written,
// counted from `baseOffset`.
Declaration MakeDeclaration(const TokenList& tokens, const DeclarationSyntax& syntax,
                            std::size_t baseOffset, const CodePage& codePage);

}  // namespace tintframe::css
