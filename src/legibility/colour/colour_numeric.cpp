#include "legibility/colour/colour_numeric.h"
#include "legibility/css/math/names.h"

#include <array>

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
    // By a table, not a switch: a jump through a table of cases costs more
    // than the rest of a colour's calc() when it is mispredicted.
    static math::Token Converted(const ValueToken& token) {
        using Kind = math::Token::Kind;
        static constexpr std::array<Kind, 13> kKinds = {
            Kind::kEnd,         // kEnd
            Kind::kIdent,       // kIdent
            Kind::kFunction,    // kFunction
            Kind::kOther,       // kHash
            Kind::kNumber,      // kNumber
            Kind::kPercentage,  // kPercentage
            Kind::kDimension,   // kDimension
            Kind::kComma,       // kComma
            Kind::kDelim,       // kSlash, as the delim "/"
            Kind::kOpenParen,   // kOpenParen
            Kind::kOther,       // kCloseParen
            Kind::kDelim,       // kDelim
            Kind::kOther,       // kOther
        };
        static_assert(static_cast<std::size_t>(ValueTokenKind::kOther) == kKinds.size() - 1);
        math::Token out;
        out.kind = kKinds[static_cast<std::size_t>(token.kind)];
        out.spaceBefore = token.spaceBefore;
        out.number = token.value;
        out.name = token.name;
        out.delim = token.kind == ValueTokenKind::kSlash ? '/' : token.delim;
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
            if (!keyword.empty() && math::SameName(name, keyword)) return keywords_->values[i];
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

std::optional<Numeric> ConsumeNumeric(const ValueToken& token, TokenStream& stream,
                                      const MathScope& scope) {
    char buffer[kNameCapacity];
    switch (token.kind) {
        case ValueTokenKind::kNumber: return Numeric{token.value, {}};
        case ValueTokenKind::kPercentage: return Numeric::Of(token.value, Numeric::kPercent);
        case ValueTokenKind::kDimension:
            return math::CanonicalDimension(token.value,
                                            LowerAsciiName(token.name, buffer, kNameCapacity));
        case ValueTokenKind::kIdent: {
            const auto keyword = ColourResolver(scope.keywords)
                                     .Keyword(LowerAsciiName(token.name, buffer, kNameCapacity));
            if (!keyword) return std::nullopt;
            return Numeric{*keyword, {}};
        }
        case ValueTokenKind::kFunction: {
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
