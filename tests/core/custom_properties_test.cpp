// var() and custom properties, as Chromium resolves them (checked with
// getComputedStyle in headless Chromium): a cycle makes every property on it
// invalid, fallbacks stand in for what is missing, and a var() with neither
// value nor fallback makes the whole value invalid.
#include "legibility/css/custom_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintframe::css {
namespace {

class CustomPropertiesTest : public testing::Test {
protected:
    const CustomProperties* Compute(const CustomProperties* parent,
                                    std::vector<DeclaredCustom> declared) {
        sets_.push_back(ComputeCustomProperties(parent, declared, provenance_));
        return sets_.back().get();
    }
    std::optional<std::string> Substitute(const CustomProperties* custom, std::string_view text) {
        const auto result = SubstituteVars(
            text, [&](std::string_view name) { return custom ? custom->Find(name) : nullptr; },
            provenance_);
        if (!result) return std::nullopt;
        // Compare without the spaces that keep tokens apart.
        std::string squeezed;
        for (const char c : result->text) {
            if (c != ' ') squeezed += c;
        }
        return squeezed;
    }

    Provenance provenance_{0, 1000};
    std::vector<std::unique_ptr<const CustomProperties>> sets_;
};

TEST_F(CustomPropertiesTest, ChainsAndFallbacks) {
    const auto custom = Compute(nullptr, {{"--a", "red", 0}, {"--c", "var(--a)", 0}});
    EXPECT_EQ(Substitute(custom, "var(--c)"), "red");
    EXPECT_EQ(Substitute(custom, "var(--nope, green)"), "green");
    EXPECT_EQ(Substitute(custom, "var(--nope, var(--a))"), "red");
    EXPECT_EQ(Substitute(custom, "rgb(var(--nope, 0,128,0))"), "rgb(0,128,0)");
    EXPECT_EQ(Substitute(custom, "VAR(--a)"), "red");
    EXPECT_EQ(Substitute(custom, "var(--nope)"), std::nullopt);
    EXPECT_EQ(Substitute(custom, "var(a)"), std::nullopt);
    // A name is case-sensitive.
    EXPECT_EQ(Substitute(custom, "var(--A)"), std::nullopt);
    // Strings are no place for var().
    EXPECT_EQ(Substitute(custom, "'var(--nope)'"), "'var(--nope)'");
}

TEST_F(CustomPropertiesTest, CyclesAreInvalidWhateverTheirFallbacks) {
    const auto custom = Compute(nullptr, {{"--a", "var(--b, red)", 0},
                                          {"--b", "var(--a, blue)", 0},
                                          {"--self", "var(--self)", 0},
                                          {"--uses", "var(--a, teal)", 0}});
    EXPECT_EQ(custom->Find("--a"), nullptr);
    EXPECT_EQ(custom->Find("--b"), nullptr);
    EXPECT_EQ(custom->Find("--self"), nullptr);
    // Outside the cycle, its fallback stands in.
    ASSERT_NE(custom->Find("--uses"), nullptr);
    EXPECT_EQ(Substitute(custom, "var(--uses)"), "teal");
    EXPECT_EQ(Substitute(custom, "var(--a, green)"), "green");
}

TEST_F(CustomPropertiesTest, InheritedAndTheWideKeywords) {
    const auto parent = Compute(nullptr, {{"--a", "red", 0}, {"--b", "blue", 0}});
    const auto child =
        Compute(parent, {{"--a", "initial", 0}, {"--b", "inherit", 0}, {"--c", "var(--b)", 0}});
    EXPECT_EQ(child->Find("--a"), nullptr);
    EXPECT_EQ(Substitute(child, "var(--a, purple)"), "purple");
    EXPECT_EQ(Substitute(child, "var(--b)"), "blue");
    EXPECT_EQ(Substitute(child, "var(--c)"), "blue");
    // The parent's own set is not touched.
    EXPECT_EQ(Substitute(parent, "var(--a)"), "red");
}

TEST_F(CustomPropertiesTest, TracksWhereTheValueIsWritten) {
    const Provenance::Id a = provenance_.Of(10, 3);
    const auto custom = Compute(nullptr, {{"--a", "red", a}});
    const auto used = SubstituteVars(
        "var(--a)", [&](std::string_view name) { return custom->Find(name); }, provenance_);
    ASSERT_TRUE(used.has_value());
    ASSERT_EQ(provenance_.end(used->provenance) - provenance_.begin(used->provenance), 1);
    EXPECT_EQ(provenance_.begin(used->provenance)->offset, 10u);
    EXPECT_FALSE(used->usedFallback);
}

TEST_F(CustomPropertiesTest, AVeryLongChainIsInvalidNotRecursedInto) {
    std::vector<std::string> names, values;
    for (int i = 0; i < 20000; ++i) {
        names.push_back("--c" + std::to_string(i));
        values.push_back(i + 1 < 20000 ? "var(--c" + std::to_string(i + 1) + ")" : "red");
    }
    std::vector<DeclaredCustom> declared;
    for (int i = 0; i < 20000; ++i) declared.push_back({names[i], values[i], 0});
    const auto custom = Compute(nullptr, declared);
    EXPECT_EQ(custom->Find("--c0"), nullptr);
    EXPECT_NE(custom->Find("--c19990"), nullptr);
}

TEST_F(CustomPropertiesTest, ExponentialGrowthIsInvalid) {
    std::vector<DeclaredCustom> declared{{"--l0", "xxxxxxxxxxxxxxxx", 0}};
    std::vector<std::string> names, values;
    names.reserve(20);
    values.reserve(20);
    for (int i = 1; i < 20; ++i) {
        names.push_back("--l" + std::to_string(i));
        const std::string previous = "var(--l" + std::to_string(i - 1) + ")";
        values.push_back(previous + previous);
    }
    for (int i = 0; i < 19; ++i) declared.push_back({names[i], values[i], 0});
    const auto custom = Compute(nullptr, declared);
    EXPECT_NE(custom->Find("--l5"), nullptr);
    EXPECT_EQ(custom->Find("--l19"), nullptr);
}

}  // namespace
}  // namespace tintframe::css
