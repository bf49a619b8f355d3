#include "legibility/colour/colour_numeric.h"

#include "legibility/css/math/evaluate.h"
#include "legibility/css/math/parser.h"
#include "legibility/css/math/resolver.h"
#include "legibility/css/math/units.h"

namespace tintframe::colour {
namespace {

namespace math = css::math;

// The colour tokenizer's stream as the math parser reads it.
class ColourCursor {
public:
    explicit ColourCursor(TokenStream stream) : stream_(stream) {}

    math::Token Next() { return Converted(stream_.Next()); }
    const math::Token& Peek() {
        ahead_ = Converted(stream_.Peek());
        return ahead_;
    }
    bool SpaceNext() const { return stream_.SpaceNext(); }
    ColourCursor Block() { return ColourCursor(stream_.Block()); }
    static std::string_view Lowered(std::string_view name, char* buffer, std::size_t capacity) {
        return LowerAsciiName(name, buffer, capacity);
    }

private:
    static math::Token Converted(const Token& token) {
        using Kind = math::Token::Kind;
        math::Token out;
        out.spaceBefore = token.spaceBefore;
        out.number = token.value;
        out.name = token.name;
        out.delim = token.delim;
        switch (token.kind) {
            case TokenKind::kEnd: out.kind = Kind::kEnd; break;
            case TokenKind::kIdent: out.kind = Kind::kIdent; break;
            case TokenKind::kFunction: out.kind = Kind::kFunction; break;
            case TokenKind::kNumber: out.kind = Kind::kNumber; break;
            case TokenKind::kPercentage: out.kind = Kind::kPercentage; break;
            case TokenKind::kDimension: out.kind = Kind::kDimension; break;
            case TokenKind::kComma: out.kind = Kind::kComma; break;
            case TokenKind::kOpenParen: out.kind = Kind::kOpenParen; break;
            case TokenKind::kSlash:
                out.kind = Kind::kDelim;
                out.delim = '/';
                break;
            case TokenKind::kDelim: out.kind = Kind::kDelim; break;
            default: out.kind = Kind::kOther; break;
        }
        return out;
    }

    TokenStream stream_;
    math::Token ahead_;
};

// A colour's channels take numbers, percentages and the units that need
// nothing from the page, and in the relative syntax the origin's channels.
class ColourResolver : public math::Resolver {
public:
    explicit ColourResolver(const ChannelKeywords* keywords) : keywords_(keywords) {}

    std::optional<double> Keyword(std::string_view name) const override {
        if (keywords_ == nullptr) return std::nullopt;
        for (std::size_t i = 0; i < keywords_->names.size(); ++i) {
            const std::string_view keyword = keywords_->names[i];
            if (!keyword.empty() && name == keyword) return keywords_->values[i];
        }
        return std::nullopt;
    }

private:
    const ChannelKeywords* keywords_;
};

constexpr std::size_t kNameCapacity = 16;

}  // namespace

bool IsMathFunction(std::string_view name) {
    char buffer[kNameCapacity];
    return math::MathFunctionNamed(LowerAsciiName(name, buffer, kNameCapacity)).has_value();
}

std::optional<Numeric> ConsumeNumeric(const Token& token, TokenStream& stream,
                                      const MathScope& scope) {
    char buffer[kNameCapacity];
    switch (token.kind) {
        case TokenKind::kNumber: return Numeric{token.value, {}};
        case TokenKind::kPercentage: return Numeric::Of(token.value, Numeric::kPercent);
        case TokenKind::kDimension:
            return math::CanonicalDimension(token.value,
                                            LowerAsciiName(token.name, buffer, kNameCapacity));
        case TokenKind::kIdent: {
            const auto keyword = ColourResolver(scope.keywords)
                                     .Keyword(LowerAsciiName(token.name, buffer, kNameCapacity));
            if (!keyword) return std::nullopt;
            return Numeric{*keyword, {}};
        }
        case TokenKind::kFunction: {
            if (scope.depth >= kMaxNesting) return std::nullopt;
            ColourCursor args(stream.Block());
            math::Tree tree;
            const ColourResolver resolver(scope.keywords);
            math::Parser<ColourCursor> parser(tree, resolver);
            return math::Evaluate(tree, parser.Function(token.name, args, scope.depth + 1));
        }
        default: return std::nullopt;
    }
}

}  // namespace tintframe::colour
