#pragma once

#include <limits>
#include <numbers>
#include <string_view>

#include "legibility/css/math/names.h"
#include "legibility/css/math/resolver.h"
#include "legibility/css/math/token.h"
#include "legibility/css/math/tree.h"

namespace tintframe::css::math {

// Math nested deeper than this is refused, so hostile text cannot run the
// stack out.
inline constexpr int kMaxDepth = 64;

// Reads a math function's arguments into a calculation tree, its leaves
// resolved by `resolver` as they are read. Types are checked when the tree
// is evaluated. Every function gives kNoNode for text that is no
// calculation.
template <class Cursor>
class Parser {
public:
    Parser(Tree& tree, const Resolver& resolver) : tree_(tree), resolver_(resolver) {}

    // The math function whose name token was just read, its arguments in
    // `args`; `depth` counts the blocks `args` lies within.
    NodeIndex Function(std::string_view name, Cursor& args, int depth) {
        char buffer[kNameCapacity];
        const std::optional<FunctionShape> shape =
            MathFunctionNamed(Cursor::Lowered(name, buffer, kNameCapacity));
        if (!shape) return kNoNode;
        if (shape->op == Op::kSum) {  // calc()
            const NodeIndex value = Sum(args, depth);
            return value != kNoNode && args.Peek().kind == Token::Kind::kEnd ? value : kNoNode;
        }
        const NodeIndex node = tree_.Add(shape->op);
        if (shape->op == Op::kRound && !Strategy(args, node)) return kNoNode;
        while (true) {
            if (shape->most != 0 && tree_[node].count == shape->most) return kNoNode;
            NodeIndex argument;
            if (shape->op == Op::kClamp && tree_[node].count != 1 && IsIdent(args.Peek(), "none")) {
                args.Next();
                argument = tree_.Add(Op::kNone);
            } else {
                argument = Sum(args, depth);
            }
            if (argument == kNoNode) return kNoNode;
            tree_.Append(node, argument);
            const Token next = args.Next();
            if (next.kind == Token::Kind::kEnd) break;
            if (next.kind != Token::Kind::kComma) return kNoNode;
        }
        return tree_[node].count >= shape->least ? node : kNoNode;
    }

    // <calc-sum>: products joined by "+" and "-", which need white space on
    // both sides ("1 -2" is two numbers).
    NodeIndex Sum(Cursor& in, int depth) {
        const NodeIndex first = Product(in, depth);
        if (first == kNoNode) return kNoNode;
        NodeIndex sum = kNoNode;
        while (true) {
            const Token& next = in.Peek();
            if (next.kind != Token::Kind::kDelim || (next.delim != '+' && next.delim != '-')) {
                break;
            }
            if (!next.spaceBefore) return kNoNode;
            const bool minus = next.delim == '-';
            in.Next();
            if (!in.SpaceNext()) return kNoNode;
            NodeIndex term = Product(in, depth);
            if (term == kNoNode) return kNoNode;
            if (sum == kNoNode) {
                sum = tree_.Add(Op::kSum);
                tree_.Append(sum, first);
            }
            tree_.Append(sum, minus ? Wrapped(Op::kNegate, term) : term);
        }
        return sum == kNoNode ? first : sum;
    }

private:
    static constexpr std::size_t kNameCapacity = 16;

    static bool IsIdent(const Token& token, std::string_view keyword) {
        char buffer[kNameCapacity];
        return token.kind == Token::Kind::kIdent &&
               SameName(Cursor::Lowered(token.name, buffer, kNameCapacity), keyword);
    }

    NodeIndex Wrapped(Op op, NodeIndex child) {
        const NodeIndex node = tree_.Add(op);
        tree_.Append(node, child);
        return node;
    }

    // round()'s optional first argument.
    bool Strategy(Cursor& args, NodeIndex node) {
        const Token& first = args.Peek();
        if (first.kind != Token::Kind::kIdent) return true;
        char buffer[kNameCapacity];
        const std::string_view name = Cursor::Lowered(first.name, buffer, kNameCapacity);
        Rounding how;
        if (SameName(name, "nearest")) {
            how = Rounding::kNearest;
        } else if (SameName(name, "up")) {
            how = Rounding::kUp;
        } else if (SameName(name, "down")) {
            how = Rounding::kDown;
        } else if (SameName(name, "to-zero")) {
            how = Rounding::kToZero;
        } else {
            return true;  // a keyword such as pi, or a channel
        }
        tree_[node].rounding = how;
        args.Next();
        return args.Next().kind == Token::Kind::kComma;
    }

    // <calc-product>: values joined by "*" and "/".
    NodeIndex Product(Cursor& in, int depth) {
        const NodeIndex first = Value(in, depth);
        if (first == kNoNode) return kNoNode;
        NodeIndex product = kNoNode;
        while (true) {
            const Token& next = in.Peek();
            if (next.kind != Token::Kind::kDelim || (next.delim != '*' && next.delim != '/')) {
                break;
            }
            const bool divide = next.delim == '/';
            in.Next();
            const NodeIndex factor = Value(in, depth);
            if (factor == kNoNode) return kNoNode;
            if (product == kNoNode) {
                product = tree_.Add(Op::kProduct);
                tree_.Append(product, first);
            }
            tree_.Append(product, divide ? Wrapped(Op::kInvert, factor) : factor);
        }
        return product == kNoNode ? first : product;
    }

    NodeIndex Leaf(const std::optional<Numeric>& value) {
        return value ? tree_.AddValue(*value) : kNoNode;
    }

    // <calc-value>: a number, dimension, percentage, constant or keyword, a
    // math function, or a sum in parentheses. Tests in a row, not a switch:
    // a jump through a table of cases is mispredicted at every other value.
    NodeIndex Value(Cursor& in, int depth) {
        const Token token = in.Next();
        char buffer[kNameCapacity];
        if (token.kind == Token::Kind::kNumber) return tree_.AddValue(Numeric{token.number, {}});
        if (token.kind == Token::Kind::kIdent) {
            return Constant(Cursor::Lowered(token.name, buffer, kNameCapacity));
        }
        if (token.kind == Token::Kind::kPercentage) {
            return Leaf(resolver_.Percentage(token.number));
        }
        if (token.kind == Token::Kind::kDimension) {
            return Leaf(resolver_.Dimension(token.number,
                                            Cursor::Lowered(token.name, buffer, kNameCapacity)));
        }
        if (token.kind == Token::Kind::kFunction) {
            if (depth >= kMaxDepth) return kNoNode;
            Cursor args = in.Block();
            return Function(token.name, args, depth + 1);
        }
        if (token.kind == Token::Kind::kOpenParen) {
            if (depth >= kMaxDepth) return kNoNode;
            Cursor inside = in.Block();
            const NodeIndex value = Sum(inside, depth + 1);
            return value != kNoNode && inside.Peek().kind == Token::Kind::kEnd ? value : kNoNode;
        }
        return kNoNode;
    }

    // e, pi, infinity, -infinity, NaN, or what the resolver knows.
    NodeIndex Constant(std::string_view name) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        double constant;
        if (SameName(name, "e")) {
            constant = std::numbers::e;
        } else if (SameName(name, "pi")) {
            constant = std::numbers::pi;
        } else if (SameName(name, "infinity")) {
            constant = kInfinity;
        } else if (SameName(name, "-infinity")) {
            constant = -kInfinity;
        } else if (SameName(name, "nan")) {
            constant = std::numeric_limits<double>::quiet_NaN();
        } else {
            const std::optional<double> keyword = resolver_.Keyword(name);
            if (!keyword) return kNoNode;
            constant = *keyword;
        }
        return tree_.AddValue(Numeric{constant, {}});
    }

    Tree& tree_;
    const Resolver& resolver_;
};

}  // namespace tintframe::css::math
