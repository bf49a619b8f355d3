// The calculation tree of CSS Values 4 that colours, media queries and font
// sizes share: its shape, its types, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "legibility/css/math/evaluate.h"
#include "legibility/css/math/parser.h"
#include "legibility/css/syntax_parser.h"
#include "legibility/css/token_list_cursor.h"
#include "legibility/css/tokenizer.h"

namespace tintframe::css::math {
namespace {

// Only the units that need nothing from the page; percentages stay.
class PlainResolver : public Resolver {};

struct Read {
    Tree tree;
    NodeIndex root = kNoNode;
};

// `text` is one math function.
void ReadInto(std::string_view text, Read& read) {
    const TokenList tokens = Tokenize(text, ShiftJisCodePage());
    const SyntaxParser syntax(tokens);
    TokenListCursor cursor(syntax, syntax.All());
    const Token name = cursor.Next();
    ASSERT_EQ(name.kind, Token::Kind::kFunction) << text;
    TokenListCursor args = cursor.Block();
    const PlainResolver resolver;
    Parser<TokenListCursor> parser(read.tree, resolver);
    read.root = parser.Function(name.name, args, 1);
}

std::optional<Numeric> Value(std::string_view text) {
    Read read;
    ReadInto(text, read);
    return Evaluate(read.tree, read.root);
}

// The tree written out: "sum(1 negate(2))".
std::string Shape(const Tree& tree, NodeIndex index) {
    const Node& node = tree[index];
    if (node.op == Op::kValue) return std::to_string(static_cast<int>(node.value));
    static constexpr const char* kNames[] = {"value", "none", "sum", "negate", "product", "invert"};
    std::string out = static_cast<std::size_t>(node.op) < std::size(kNames)
                          ? kNames[static_cast<std::size_t>(node.op)]
                          : "f" + std::to_string(static_cast<int>(node.op));
    out += "(";
    for (NodeIndex child = node.first; child != kNoNode; child = tree[child].next) {
        if (child != node.first) out += " ";
        out += Shape(tree, child);
    }
    return out + ")";
}

TEST(CssMath, SubtractionNegatesAndDivisionInverts) {
    Read read;
    ReadInto("calc(1 - 2 * 3 / 4 + (5))", read);
    ASSERT_NE(read.root, kNoNode);
    EXPECT_EQ(Shape(read.tree, read.root), "sum(1 negate(product(2 3 invert(4))) 5)");
}

TEST(CssMath, ManyNodesSpillPastTheInlineOnes) {
    std::string text = "calc(0";
    for (int i = 1; i <= 100; ++i) text += " + " + std::to_string(i);
    const auto value = Value(text + ")");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->value, 5050);
}

struct MathCase {
    std::string text;
    double value;  // NAN: refused
    Numeric::Powers powers;
};

void PrintTo(const MathCase& c, std::ostream* os) {
    *os << c.text;
}

class CssMathTable : public testing::TestWithParam<MathCase> {};

TEST_P(CssMathTable, TypesAndValuesAsCssValuesHasThem) {
    const MathCase& c = GetParam();
    const auto value = Value(c.text);
    if (std::isnan(c.value)) {
        EXPECT_FALSE(value.has_value());
        return;
    }
    ASSERT_TRUE(value.has_value());
    if (std::isinf(c.value)) {
        EXPECT_EQ(value->value, c.value);
    } else {
        EXPECT_NEAR(value->value, c.value, 1e-9);
    }
    EXPECT_EQ(value->powers, c.powers);
}

constexpr Numeric::Powers kNumber{};
constexpr Numeric::Powers kLength{1, 0, 0, 0, 0, 0};
constexpr Numeric::Powers kAngle{0, 1, 0, 0, 0, 0};
constexpr Numeric::Powers kPercent{0, 0, 0, 0, 0, 1};
constexpr Numeric::Powers kArea{2, 0, 0, 0, 0, 0};
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, CssMathTable,
    testing::Values(
        MathCase{"calc(1in - 6px)", 90, kLength}, MathCase{"calc(10px / 4px)", 2.5, kNumber},
        MathCase{"calc(10% * 2)", 20, kPercent}, MathCase{"calc(2px * 3px)", 6, kArea},
        MathCase{"calc(2px * 3px / 1px)", 6, kLength},
        MathCase{"calc(1px / 0)", kInfinity, kLength},
        MathCase{"calc(-1 / 0)", -kInfinity, kNumber}, MathCase{"CALC(0.5turn)", 180, kAngle},
        MathCase{"min(3px, 1px, 2px)", 1, kLength}, MathCase{"max(1, 3, 2)", 3, kNumber},
        MathCase{"clamp(1px, 5px, 3px)", 3, kLength}, MathCase{"clamp(none, 5, 3)", 3, kNumber},
        MathCase{"clamp(4, 5, 3)", 4, kNumber}, MathCase{"round(to-zero, -7px, 5px)", -5, kLength},
        MathCase{"mod(-7, 5)", 3, kNumber}, MathCase{"rem(-7, 5)", -2, kNumber},
        MathCase{"sign(-3px)", -1, kNumber}, MathCase{"atan2(1px, 1px)", 45, kAngle},
        MathCase{"hypot(3px, 4px)", 5, kLength}, MathCase{"log(8, 2)", 3, kNumber},
        MathCase{"progress(5px, 0px, 10px)", 0.5, kNumber},
        // Refused: types that do not add up, operators without white space,
        // arguments too few or too many, unknown names and units.
        MathCase{"calc(1px + 1)", NAN, {}}, MathCase{"calc(1px + 1%)", NAN, {}},
        MathCase{"calc(1 -2)", NAN, {}}, MathCase{"calc(1 +2)", NAN, {}},
        MathCase{"calc(1, 2)", NAN, {}}, MathCase{"calc()", NAN, {}},
        MathCase{"min(1px, 1deg)", NAN, {}}, MathCase{"clamp(1, 2)", NAN, {}},
        MathCase{"clamp(1, none, 2)", NAN, {}}, MathCase{"round(up 1, 2)", NAN, {}},
        MathCase{"round(1px)", NAN, {}}, MathCase{"pow(2px, 2)", NAN, {}},
        MathCase{"sin(1px)", NAN, {}}, MathCase{"calc(1em)", NAN, {}},
        MathCase{"calc(foo)", NAN, {}}, MathCase{"frobnicate(1)", NAN, {}},
        MathCase{"calc(1px * 1px * 1px * 1px * 1px * 1px * 1px * 1px * 1px)", NAN, {}}));

TEST(CssMath, NestingPastItsDepthIsRefused) {
    // calc( and then `depth` parentheses.
    const auto nested = [](int depth) {
        const auto n = static_cast<std::size_t>(depth);
        return "calc(" + std::string(n, '(') + "7" + std::string(n + 1, ')');
    };
    EXPECT_TRUE(Value(nested(kMaxDepth - 1)).has_value());
    EXPECT_FALSE(Value(nested(kMaxDepth)).has_value());
    EXPECT_FALSE(Value(nested(100000)).has_value());
}

}  // namespace
}  // namespace tintframe::css::math
