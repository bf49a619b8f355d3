// The table of the properties the cascade computes: every name in it is
// found by the lookup the cascade and the style sheets' filter use, and its
// initial values are the ones a style starts from.
#include <gtest/gtest.h>

#include <string>

#include "legibility/css/cascade.h"
#include "legibility/css/computed_properties.h"
#include "legibility/css/known_properties.h"

namespace tintframe::css {
namespace {

TEST(ComputedProperties, EveryRowIsFoundByItsName) {
    const auto rows = ComputedProperties();
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name(rows[i].name);
        SCOPED_TRACE(name);
        const PropertyName found = LookupProperty(name);
        EXPECT_EQ(found.mask, 1u << i);
        EXPECT_EQ(found.shorthand, Shorthand::kNone);
        EXPECT_TRUE(CascadeReads(name));
        // A name Chromium does not know is a misspelt row.
        EXPECT_TRUE(IsKnownProperty(name));
        if (rows[i].read != nullptr) {
            EXPECT_NE(rows[i].initial, nullptr);
            EXPECT_NE(rows[i].inherit, nullptr);
        }
    }
}

TEST(ComputedProperties, ShorthandsAndAliasesAreFoundByTheirNames) {
    for (const OtherName& other : OtherPropertyNames()) {
        const std::string name(other.name);
        SCOPED_TRACE(name);
        const PropertyName found = LookupProperty(name);
        EXPECT_NE(found.mask, 0u);
        EXPECT_EQ(found.mask, other.mask);
        EXPECT_EQ(found.shorthand, other.shorthand);
        EXPECT_TRUE(IsKnownProperty(name));
    }
    EXPECT_EQ(LookupProperty("all").mask, (1u << ComputedProperties().size()) - 1);
}

TEST(ComputedProperties, OtherNamesAreLeftOut) {
    struct Case {
        std::string_view name;
        bool read;
    };
    const Case cases[] = {
        {"--main", true},
        {"--", false},
        {"-", false},
        {"", false},
        {"margin", false},
        {"zoom", false},
        {"colour", false},
        {"color-scheme", false},
        {"border-collapse", false},
        {"border-spacing", false},
        {"border-top-color", true},
        {"border", true},
        {"-webkit-appearance", true},
        {"-webkit-text-stroke", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CascadeReads(c.name), c.read) << c.name;
    }
    EXPECT_EQ(LookupProperty("--main").mask, kCustomPropertyBit);
    EXPECT_EQ(LookupProperty("border-left").mask, LookupProperty("appearance").mask);
}

// A style starts from ComputedStyle's defaults above the root: each row's
// initial value must be that default.
TEST(ComputedProperties, InitialValuesAreTheStylesDefaults) {
    const ComputedStyle defaults;
    Provenance provenance(0, 0);
    DeclaredValues values(provenance);
    for (const ComputedProperty& row : ComputedProperties()) {
        if (row.initial == nullptr) continue;
        SCOPED_TRACE(std::string(row.name));
        ComputedStyle style;
        Content content;
        PropertyRead read{style, defaults, values, &content, {}, {}, 0, false};
        row.initial(read);
        EXPECT_EQ(style, defaults);
    }
    EXPECT_EQ(Cascade::InitialStyle(), defaults);
}

}  // namespace
}  // namespace tintframe::css
