#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "legibility/css/selector.h"
#include "legibility/css/syntax_parser.h"

namespace tintframe::css {

// The namespace prefixes a style sheet declares with @namespace, and its
// default namespace.
struct Namespaces {
    NamespaceMatch defaultNamespace = NamespaceMatch::kAny;
    std::vector<std::pair<std::string, NamespaceMatch>> prefixes;

    // The namespace a prefix names; false when it is not declared.
    bool Find(std::string_view prefix, NamespaceMatch& out) const;
};

// The namespace a URL names, as far as selectors on HTML pages need.
NamespaceMatch NamespaceOfUrl(std::string_view url);

// Reads selectors as Selectors 4 and Chromium accept them, into a store.
// Whatever Chromium rejects makes the whole list invalid, except inside
// :is() and :where(), whose lists forgive.
class SelectorParser {
public:
    SelectorParser(const SyntaxParser& syntax, const Namespaces& namespaces, SelectorStore& store)
        : syntax_(syntax), tokens_(syntax.Tokens()), namespaces_(namespaces), store_(store) {}

    // A style rule's prelude. Inside another style rule (`parent` its
    // selector list) each selector is relative to the parent's: "&" stands
    // for it, and a selector without "&" is taken as "& " before it. The
    // list's index, or kNoList when the selector is invalid. Directly
    // inside @scope (`scoped`, `parent` the list that matches the scope's
    // root) a selector with :scope in it is taken as written too.
    std::uint32_t ParseStyleRule(TokenRange prelude, std::uint32_t parent, bool scoped = false);

    // The list that matches a scope's root and counts nothing, which the
    // rules directly inside @scope are relative to.
    std::uint32_t ScopeRootList();

private:
    enum class Mode : std::uint8_t {
        kComplex,    // a list of complex selectors, none may be invalid
        kForgiving,  // :is() and :where(): invalid ones are dropped
        kRelative,   // :has(): relative selectors
        kNested,     // a nested style rule's prelude
        kCompound,   // :-webkit-any(): compound selectors only
    };

    struct Part {
        std::vector<SimpleSelector> simples;
        Combinator right = Combinator::kNone;  // to the compound on its right
    };

    std::uint32_t ParseList(TokenRange range, Mode mode);
    bool ParseComplex(TokenRange range, Mode mode, ComplexSelector& out);
    // One compound from `index`; false when it is not one.
    bool ParseCompound(std::size_t& index, std::size_t end, Part& part, bool& pseudoElement);
    bool ParseTypeSelector(std::size_t& index, std::size_t end, Part& part);
    bool ParseAttribute(TokenRange inside, SimpleSelector& out);
    // `pseudoElement`: the one the compound already selects, or empty.
    bool ParsePseudoClass(std::size_t& index, std::size_t end, Part& part,
                          const std::string& pseudoElement);
    bool ParsePseudoElement(std::size_t& index, std::size_t end, Part& part,
                            const std::string& previous);
    bool ParseFunctionalPseudoClass(std::string_view name, TokenRange args, SimpleSelector& out);
    bool ParseNth(TokenRange args, bool allowOf, SimpleSelector& out);
    bool IsDelim(std::size_t index, std::size_t end, char c) const;
    // The single ident between the parentheses, white space around it.
    bool SingleIdent(TokenRange args, std::string& out) const;
    Specificity SpecificityOf(const std::vector<Part>& parts) const;
    Specificity SpecificityOf(const SimpleSelector& simple) const;

    const SyntaxParser& syntax_;
    const TokenList& tokens_;
    const Namespaces& namespaces_;
    SelectorStore& store_;
    std::uint32_t parent_ = kNoList;
    bool scoped_ = false;
    int hasDepth_ = 0;  // inside :has(), where :has() and pseudo-elements are invalid
    int functionDepth_ = 0;
};

}  // namespace tintframe::css
