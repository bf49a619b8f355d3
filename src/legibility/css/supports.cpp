#include "legibility/css/supports.h"

#include <optional>
#include <string>
#include <vector>

#include "legibility/css/depth_guard.h"
#include "legibility/css/known_properties.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

// Conditions nested deeper than this do not parse: each level costs stack.
constexpr int kMaxDepth = 32;

class Condition {
public:
    Condition(const SyntaxParser& syntax, const Namespaces& namespaces)
        : syntax_(syntax), tokens_(syntax.Tokens()), namespaces_(namespaces) {}

    // <supports-condition>; nothing when it does not parse.
    std::optional<bool> Evaluate(TokenRange range) const {
        const std::vector<std::size_t> items = syntax_.ComponentStarts(range);
        if (items.empty()) return std::nullopt;
        if (syntax_.IsIdent(items[0], "not")) {
            if (items.size() != 2) return std::nullopt;
            const std::optional<bool> inner = InParens(items[1]);
            if (!inner) return std::nullopt;
            return !*inner;
        }
        std::optional<bool> result = InParens(items[0]);
        if (!result) return std::nullopt;
        std::string connector;
        for (std::size_t k = 1; k < items.size(); k += 2) {
            if (k + 1 >= items.size() || tokens_[items[k]].type != TokenType::kIdent) {
                return std::nullopt;
            }
            std::string word(tokens_.Value(tokens_[items[k]]));
            for (char& c : word) c = ascii::Lower(c);
            if ((word != "and" && word != "or") || (!connector.empty() && word != connector)) {
                return std::nullopt;
            }
            // "and" and "or" need white space before a parenthesis.
            if (tokens_[items[k + 1]].type == TokenType::kOpenParen &&
                tokens_[items[k + 1] - 1].type != TokenType::kWhitespace) {
                return std::nullopt;
            }
            connector = word;
            const std::optional<bool> next = InParens(items[k + 1]);
            if (!next) return std::nullopt;
            result = word == "and" ? (*result && *next) : (*result || *next);
        }
        return result;
    }

private:
    TokenRange Inside(std::size_t index) const {
        const std::size_t after = syntax_.SkipComponent(index, tokens_.size());
        const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
        return {index + 1, close};
    }

    std::optional<bool> InParens(std::size_t index) const {
        const DepthGuard guard(depth_);
        if (depth_ > kMaxDepth) return std::nullopt;
        const Token& token = tokens_[index];
        if (token.type == TokenType::kFunction) return Function(index);
        if (token.type != TokenType::kOpenParen) return std::nullopt;
        const TokenRange inside = Inside(index);
        const std::vector<std::size_t> items = syntax_.ComponentStarts(inside);
        if (items.empty()) return false;
        if (tokens_[items[0]].type == TokenType::kOpenParen || syntax_.IsIdent(items[0], "not") ||
            tokens_[items[0]].type == TokenType::kFunction) {
            const std::optional<bool> condition = Evaluate(inside);
            return condition.value_or(false);
        }
        // ( <declaration> )
        if (items.size() >= 2 && tokens_[items[0]].type == TokenType::kIdent &&
            tokens_[items[1]].type == TokenType::kColon) {
            std::string name(tokens_.Value(tokens_[items[0]]));
            if (name.starts_with("--")) return true;
            for (char& c : name) c = ascii::Lower(c);
            return items.size() > 2 && IsKnownProperty(name);
        }
        return false;  // general-enclosed
    }

    bool Function(std::size_t index) const {
        std::string name(tokens_.Value(tokens_[index]));
        for (char& c : name) c = ascii::Lower(c);
        const TokenRange inside = Inside(index);
        if (name == "selector") {
            SelectorStore scratch;
            SelectorParser parser(syntax_, namespaces_, scratch);
            const std::uint32_t list = parser.ParseStyleRule(inside, kNoList);
            return list != kNoList && scratch.lists[list].size() == 1;
        }
        if (name == "font-format") {
            const std::vector<std::size_t> items = syntax_.ComponentStarts(inside);
            constexpr std::string_view kFormats[] = {
                "collection", "embedded-opentype", "opentype", "truetype", "woff", "woff2"};
            if (items.size() != 1) return false;
            for (const std::string_view format : kFormats) {
                if (syntax_.IsIdent(items[0], format)) return true;
            }
        }
        return false;
    }

    const SyntaxParser& syntax_;
    const TokenList& tokens_;
    const Namespaces& namespaces_;
    mutable int depth_ = 0;
};

}  // namespace

bool SupportsConditionMatches(const SyntaxParser& syntax, TokenRange range,
                              const Namespaces& namespaces) {
    return Condition(syntax, namespaces).Evaluate(range).value_or(false);
}

}  // namespace tintframe::css
