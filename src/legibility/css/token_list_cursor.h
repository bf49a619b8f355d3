#pragma once

#include <cstddef>
#include <string_view>

#include "legibility/css/math/token.h"
#include "legibility/css/syntax_parser.h"

namespace tintframe::css {

// A range of a token list as the math parser reads it (see math/token.h).
class TokenListCursor {
public:
    TokenListCursor(const SyntaxParser& syntax, TokenRange range)
        : syntax_(&syntax), pos_(range.begin), end_(range.end) {}

    math::Token Next() {
        std::size_t at = pos_;
        const math::Token token = Read(at);
        pos_ = at;
        return token;
    }
    const math::Token& Peek() {
        std::size_t at = pos_;
        ahead_ = Read(at);
        return ahead_;
    }
    bool SpaceNext() const {
        return pos_ < end_ && syntax_->Tokens()[pos_].type == TokenType::kWhitespace;
    }
    TokenListCursor Block();
    static std::string_view Lowered(std::string_view name, char* buffer, std::size_t capacity);

private:
    math::Token Read(std::size_t& at) const;

    const SyntaxParser* syntax_;
    std::size_t pos_;
    std::size_t end_;
    math::Token ahead_;
};

}  // namespace tintframe::css
