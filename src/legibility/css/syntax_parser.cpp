#include "legibility/css/syntax_parser.h"

#include "text/ascii.h"

namespace tintframe::css {
namespace {

bool Opens(TokenType type) {
    return type == TokenType::kOpenCurly || type == TokenType::kOpenSquare ||
           type == TokenType::kOpenParen || type == TokenType::kFunction;
}

TokenType CloserOf(TokenType opener) {
    switch (opener) {
        case TokenType::kOpenCurly: return TokenType::kCloseCurly;
        case TokenType::kOpenSquare: return TokenType::kCloseSquare;
        default: return TokenType::kCloseParen;
    }
}

bool IsCloser(TokenType type) {
    return type == TokenType::kCloseCurly || type == TokenType::kCloseSquare ||
           type == TokenType::kCloseParen;
}

}  // namespace

SyntaxParser::SyntaxParser(const TokenList& tokens)
    : tokens_(tokens), blockEnd_(tokens.size(), tokens.size()), closes_(tokens.size(), false) {
    // A closing bracket ends the innermost open block only when it is of its
    // kind; otherwise it is an ordinary token inside that block.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const TokenType type = tokens[i].type;
        if (Opens(type)) {
            open.push_back(i);
        } else if (IsCloser(type) && !open.empty() && CloserOf(tokens[open.back()].type) == type) {
            blockEnd_[open.back()] = i;
            closes_[i] = true;
            open.pop_back();
        }
    }
}

std::size_t SyntaxParser::SkipComponent(std::size_t index, std::size_t end) const {
    if (Opens(tokens_[index].type)) {
        const std::size_t close = blockEnd_[index];
        return close < end ? close + 1 : end;
    }
    return index + 1;
}

std::size_t SyntaxParser::SkipWhitespace(std::size_t index, std::size_t end) const {
    while (index < end && tokens_[index].type == TokenType::kWhitespace) ++index;
    return index;
}

std::vector<std::size_t> SyntaxParser::ComponentStarts(TokenRange range) const {
    std::vector<std::size_t> starts;
    for (std::size_t i = range.begin; i < range.end; i = SkipComponent(i, range.end)) {
        if (tokens_[i].type != TokenType::kWhitespace) starts.push_back(i);
    }
    return starts;
}

bool SyntaxParser::IsIdent(std::size_t index, std::string_view lower) const {
    return tokens_[index].type == TokenType::kIdent &&
           ascii::EqualIgnoringCase(tokens_.Value(tokens_[index]), lower);
}

std::size_t SyntaxParser::UpToSemicolon(std::size_t index, std::size_t end) const {
    while (index < end && tokens_[index].type != TokenType::kSemicolon) {
        index = SkipComponent(index, end);
    }
    return index;
}

// 5.5.2. Consume an at-rule.
std::size_t SyntaxParser::ConsumeAtRule(std::size_t index, std::size_t end, bool nested,
                                        RuleSyntax& rule) const {
    rule.atRule = true;
    rule.nameToken = index;
    rule.prelude.begin = ++index;
    while (index < end) {
        const TokenType type = tokens_[index].type;
        if (type == TokenType::kSemicolon) {
            rule.prelude.end = index;
            return index + 1;
        }
        if (type == TokenType::kCloseCurly && nested) {
            rule.prelude.end = index;
            return index;
        }
        if (type == TokenType::kOpenCurly) {
            rule.prelude.end = index;
            rule.hasBlock = true;
            rule.block = {index + 1, blockEnd_[index] < end ? blockEnd_[index] : end};
            return SkipComponent(index, end);
        }
        index = SkipComponent(index, end);
    }
    rule.prelude.end = end;
    return end;
}

bool SyntaxParser::PreludeLooksLikeCustomProperty(TokenRange prelude) const {
    const std::size_t first = SkipWhitespace(prelude.begin, prelude.end);
    if (first >= prelude.end || tokens_[first].type != TokenType::kIdent ||
        !tokens_.Value(tokens_[first]).starts_with("--")) {
        return false;
    }
    const std::size_t second = SkipWhitespace(first + 1, prelude.end);
    return second < prelude.end && tokens_[second].type == TokenType::kColon;
}

// 5.5.3. Consume a qualified rule.
bool SyntaxParser::ConsumeQualifiedRule(std::size_t& index, std::size_t end, bool nested,
                                        bool stopAtSemicolon, RuleSyntax& rule) const {
    rule.atRule = false;
    rule.nameToken = index;
    rule.prelude.begin = index;
    while (index < end) {
        const TokenType type = tokens_[index].type;
        if (stopAtSemicolon && type == TokenType::kSemicolon) return false;
        if (type == TokenType::kCloseCurly && nested) return false;
        if (type == TokenType::kOpenCurly) {
            rule.prelude.end = index;
            rule.hasBlock = true;
            rule.block = {index + 1, blockEnd_[index] < end ? blockEnd_[index] : end};
            const bool customProperty = PreludeLooksLikeCustomProperty(rule.prelude);
            if (customProperty && nested) {
                // The remnants of a bad declaration.
                index = UpToSemicolon(index, end);
                return false;
            }
            index = SkipComponent(index, end);
            return !customProperty;
        }
        index = SkipComponent(index, end);
    }
    return false;
}

// 5.5.1. Consume a stylesheet's contents, and a list of rules.
std::vector<RuleSyntax> SyntaxParser::RuleList(TokenRange range, bool topLevel) const {
    std::vector<RuleSyntax> rules;
    std::size_t index = range.begin;
    while (index < range.end) {
        const TokenType type = tokens_[index].type;
        if (type == TokenType::kWhitespace ||
            (topLevel && (type == TokenType::kCdo || type == TokenType::kCdc))) {
            ++index;
            continue;
        }
        RuleSyntax rule;
        if (type == TokenType::kAtKeyword) {
            index = ConsumeAtRule(index, range.end, false, rule);
            rules.push_back(rule);
        } else if (ConsumeQualifiedRule(index, range.end, false, false, rule)) {
            rules.push_back(rule);
        }
    }
    return rules;
}

// 5.5.5. Consume a block's contents.
std::vector<BlockItem> SyntaxParser::BlockContents(TokenRange range) const {
    std::vector<BlockItem> items;
    std::size_t index = range.begin;
    while (index < range.end) {
        const TokenType type = tokens_[index].type;
        if (type == TokenType::kWhitespace || type == TokenType::kSemicolon) {
            ++index;
            continue;
        }
        BlockItem item;
        if (type == TokenType::kAtKeyword) {
            index = ConsumeAtRule(index, range.end, true, item.rule);
            items.push_back(item);
            continue;
        }
        if (type == TokenType::kIdent) {
            const std::size_t end = UpToSemicolon(index, range.end);
            if (ConsumeDeclaration(index, end, item.declaration)) {
                item.isDeclaration = true;
                items.push_back(item);
                index = end;
                continue;
            }
        }
        const std::size_t start = index;
        if (ConsumeQualifiedRule(index, range.end, true, true, item.rule)) items.push_back(item);
        if (index == start) ++index;  // a stray "}" at the start: nothing to read
    }
    return items;
}

// Consume a list of declarations, as style attributes are read.
std::vector<DeclarationSyntax> SyntaxParser::DeclarationList(TokenRange range) const {
    std::vector<DeclarationSyntax> declarations;
    std::size_t index = range.begin;
    while (index < range.end) {
        const TokenType type = tokens_[index].type;
        if (type == TokenType::kWhitespace || type == TokenType::kSemicolon) {
            ++index;
            continue;
        }
        if (type == TokenType::kAtKeyword) {
            RuleSyntax ignored;
            index = ConsumeAtRule(index, range.end, false, ignored);
            continue;
        }
        const std::size_t end = UpToSemicolon(index, range.end);
        DeclarationSyntax declaration;
        if (type == TokenType::kIdent && ConsumeDeclaration(index, end, declaration)) {
            declarations.push_back(declaration);
        }
        index = end;
    }
    return declarations;
}

// 5.5.6. Consume a declaration.
bool SyntaxParser::ConsumeDeclaration(std::size_t begin, std::size_t end,
                                      DeclarationSyntax& out) const {
    out.nameToken = begin;
    std::size_t index = SkipWhitespace(begin + 1, end);
    if (index >= end || tokens_[index].type != TokenType::kColon) return false;
    index = SkipWhitespace(index + 1, end);

    // The last two non-white-space components: "!" and "important".
    std::size_t last = end;
    std::size_t beforeLast = end;
    for (std::size_t at = index; at < end; at = SkipComponent(at, end)) {
        if (tokens_[at].type == TokenType::kWhitespace) continue;
        beforeLast = last;
        last = at;
    }
    std::size_t valueEnd = end;
    out.important = false;
    if (beforeLast < end && tokens_[beforeLast].type == TokenType::kDelim &&
        tokens_[beforeLast].delim == '!' && tokens_[last].type == TokenType::kIdent &&
        ascii::EqualIgnoringCase(tokens_.Value(tokens_[last]), "important")) {
        out.important = true;
        valueEnd = beforeLast;
    }
    while (valueEnd > index && tokens_[valueEnd - 1].type == TokenType::kWhitespace) --valueEnd;
    out.value = {index, valueEnd};

    // What no property's value can hold: bad strings and urls, and closing
    // brackets that close nothing.
    for (std::size_t at = index; at < valueEnd; ++at) {
        const TokenType type = tokens_[at].type;
        if (type == TokenType::kBadString || type == TokenType::kBadUrl ||
            (IsCloser(type) && !closes_[at])) {
            return false;
        }
    }
    if (tokens_.Value(tokens_[begin]).starts_with("--")) return true;

    // An ordinary property needs a value, and a {} block only as the whole
    // of it.
    if (out.value.Empty()) return false;
    for (std::size_t at = index; at < valueEnd; at = SkipComponent(at, valueEnd)) {
        if (tokens_[at].type == TokenType::kOpenCurly &&
            (at != index || SkipComponent(at, valueEnd) != valueEnd)) {
            return false;
        }
    }
    return true;
}

}  // namespace tintframe::css
