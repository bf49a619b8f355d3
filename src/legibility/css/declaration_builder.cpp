#include "legibility/css/declaration_builder.h"

#include "legibility/css/value_text.h"
#include "text/ascii.h"

namespace tintframe::css {

Declaration MakeDeclaration(const TokenList& tokens, const DeclarationSyntax& syntax,
                            std::size_t baseOffset, const CodePage& codePage) {
    Declaration declaration;
    const std::string_view name = tokens.Value(tokens[syntax.nameToken]);
    const bool custom = name.starts_with("--");
    // A name with escapes keeps its canonical spelling (see TokenList), so
    // "col\6fr" is "color".
    declaration.name.assign(name);
    if (!custom) {
        for (char& c : declaration.name) c = ascii::Lower(c);
    }
    declaration.value = custom ? std::string(RawValueText(tokens, syntax.value))
                               : ValueText(tokens, syntax.value, codePage);
    declaration.important = syntax.important;
    const SourceSpan span = SpanOf(tokens, syntax.value);
    declaration.valueOffset = baseOffset + span.offset;
    declaration.valueLength = span.length;
    return declaration;
}

}  // namespace tintframe::css
