#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "legibility/css/token.h"

namespace tintframe::css {

// Tokens [begin, end) of one TokenList.
struct TokenRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool Empty() const { return begin >= end; }
};

// A declaration as CSS Syntax 3 consumes it, checked only for what makes it
// invalid whatever the property (the cascade judges values).
struct DeclarationSyntax {
    std::size_t nameToken = 0;  // an ident
    TokenRange value;           // no white space around it, no "!important"
    bool important = false;
};

// An at-rule or a qualified rule, with its prelude and block unparsed.
struct RuleSyntax {
    bool atRule = false;
    std::size_t nameToken = 0;  // at-rules: the at-keyword
    TokenRange prelude;         // at-rules: what follows the keyword
    bool hasBlock = false;
    TokenRange block;  // inside the braces
};

// One item of a block's contents: a declaration or a nested rule.
struct BlockItem {
    bool isDeclaration = false;
    DeclarationSyntax declaration;
    RuleSyntax rule;
};

// The parser of CSS Syntax 3 (section 5), over a token list, as Chromium
// applies it: a block is found by its matching bracket once for all, so a
// nested block is skipped in one step.
class SyntaxParser {
public:
    explicit SyntaxParser(const TokenList& tokens);

    const TokenList& Tokens() const { return tokens_; }
    TokenRange All() const { return {0, tokens_.size()}; }

    // A style sheet's rules (top level: "<!--" and "-->" are skipped), or
    // those of a conditional rule's block at the top level: a list of
    // rules, where a qualified rule's prelude runs on past ";".
    std::vector<RuleSyntax> RuleList(TokenRange range, bool topLevel) const;

    // A style rule's block, or a conditional rule's block inside one:
    // declarations and nested rules in their order. What begins like a
    // declaration but is none is read again as a nested rule.
    std::vector<BlockItem> BlockContents(TokenRange range) const;

    // A style attribute: a list of declarations. What is not one is skipped
    // up to the next ";", blocks and all; at-rules are skipped.
    std::vector<DeclarationSyntax> DeclarationList(TokenRange range) const;

    // Where the component value that starts at `index` ends: past its
    // closing bracket for a block or function, else past the token.
    std::size_t SkipComponent(std::size_t index, std::size_t end) const;

    // Whether the token is a closing bracket that ends a block.
    bool ClosesBlock(std::size_t index) const { return closes_[index]; }

    // The index after leading white space.
    std::size_t SkipWhitespace(std::size_t index, std::size_t end) const;

    // The component values of a range that are not white space: the index
    // of each one's first token.
    std::vector<std::size_t> ComponentStarts(TokenRange range) const;

    // Whether the token is an ident that is `lower`, ignoring ASCII case.
    bool IsIdent(std::size_t index, std::string_view lower) const;

private:
    // Consume an at-rule; returns where the next rule starts.
    std::size_t ConsumeAtRule(std::size_t index, std::size_t end, bool nested,
                              RuleSyntax& rule) const;
    // Consume a qualified rule; false when it yields nothing.
    bool ConsumeQualifiedRule(std::size_t& index, std::size_t end, bool nested,
                              bool stopAtSemicolon, RuleSyntax& rule) const;
    // Consume a declaration from [begin, end), which holds no top-level ";".
    bool ConsumeDeclaration(std::size_t begin, std::size_t end, DeclarationSyntax& out) const;
    // The end of a list of component values that stops at a top-level ";".
    std::size_t UpToSemicolon(std::size_t index, std::size_t end) const;
    bool PreludeLooksLikeCustomProperty(TokenRange prelude) const;

    const TokenList& tokens_;
    // For an opening bracket or function: the index of its closing bracket,
    // or the list's size when it is never closed.
    std::vector<std::size_t> blockEnd_;
    std::vector<bool> closes_;
};

}  // namespace tintframe::css
