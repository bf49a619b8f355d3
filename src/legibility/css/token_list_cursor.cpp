#include "legibility/css/token_list_cursor.h"

#include "text/ascii.h"

namespace tintframe::css {

math::Token TokenListCursor::Read(std::size_t& at) const {
    using Kind = math::Token::Kind;
    const TokenList& tokens = syntax_->Tokens();
    math::Token out;
    while (at < end_ && tokens[at].type == TokenType::kWhitespace) {
        out.spaceBefore = true;
        ++at;
    }
    if (at >= end_) return out;
    const Token& token = tokens[at++];
    out.number = token.number;
    out.delim = token.delim;
    switch (token.type) {
        case TokenType::kNumber: out.kind = Kind::kNumber; break;
        case TokenType::kPercentage: out.kind = Kind::kPercentage; break;
        case TokenType::kDimension: out.kind = Kind::kDimension; break;
        case TokenType::kIdent: out.kind = Kind::kIdent; break;
        case TokenType::kFunction: out.kind = Kind::kFunction; break;
        case TokenType::kOpenParen: out.kind = Kind::kOpenParen; break;
        case TokenType::kComma: out.kind = Kind::kComma; break;
        case TokenType::kDelim: out.kind = Kind::kDelim; break;
        default: out.kind = Kind::kOther; break;
    }
    if (out.kind == Kind::kDimension || out.kind == Kind::kIdent || out.kind == Kind::kFunction) {
        out.name = tokens.Value(token);
    }
    return out;
}

// Called just after Next gave a function or "(".
TokenListCursor TokenListCursor::Block() {
    const std::size_t open = pos_ - 1;
    const std::size_t after = syntax_->SkipComponent(open, end_);
    const std::size_t close = syntax_->ClosesBlock(after - 1) ? after - 1 : after;
    pos_ = after;
    return TokenListCursor(*syntax_, {open + 1, close});
}

std::string_view TokenListCursor::Lowered(std::string_view name, char* buffer,
                                          std::size_t capacity) {
    if (name.size() > capacity) return {};
    for (std::size_t i = 0; i < name.size(); ++i) buffer[i] = ascii::Lower(name[i]);
    return {buffer, name.size()};
}

}  // namespace tintframe::css
