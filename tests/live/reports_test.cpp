#include "live/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/layout_message.h"

namespace tintframe::live {
namespace {

TEST(Reports, TakesALoadReportAsTheScriptSendsIt) {
    // JSON.stringify's shape, and the same with members it does not know
    // and another order.
    for (const std::string body : {R"({"version":3,"load":41.5,"age":0.30000000000000004})",
                                   R"( { "age" : 3e-1 , "x": [1, {"y": null}], "load": 41.5,
                                         "version": 3 } )"}) {
        const std::optional<Report> report = ParseReport("load", body);
        ASSERT_TRUE(report) << body;
        const LoadReport& load = std::get<LoadReport>(*report);
        EXPECT_EQ(load.version, 3u);
        EXPECT_DOUBLE_EQ(load.loadMs, 41.5);
        EXPECT_NEAR(load.ageMs, 0.3, 1e-12);
    }
    // The load's moment by the page's clock, when it says.
    EXPECT_FALSE(
        std::get<LoadReport>(*ParseReport("load", R"({"version":1,"load":1,"age":1})")).atEpochMs);
    const std::optional<Report> at =
        ParseReport("load", R"({"version":1,"load":1,"age":1,"at":1799090472250.1})");
    ASSERT_TRUE(at);
    EXPECT_DOUBLE_EQ(*std::get<LoadReport>(*at).atEpochMs, 1799090472250.1);
    // The edges of each range.
    EXPECT_TRUE(ParseReport("load", R"({"version":9007199254740991,"load":0,"age":0})"));
    EXPECT_TRUE(ParseReport("load", R"({"version":1,"load":3600000,"age":60000})"));
    // Members it does not know may nest as deep as the size allows.
    EXPECT_TRUE(ParseReport("load", R"({"version":1,"load":1,"age":1,"x":)" +
                                        std::string(480, '[') + std::string(480, ']') + "}"));
}

TEST(Reports, RefusesAnythingElse) {
    const std::vector<std::string> bodies = {
        "",
        "null",
        "[]",
        R"([{"version":1,"load":1,"age":1}])",
        R"("version")",
        "{",
        R"({"version":1,"load":1,"age":1})"
        " trailing",
        R"({"version":1,"load":1,"age":1}{})",
        R"({"version":1,"load":1,"age":1,})",
        R"({'version':1,'load':1,'age':1})",
        R"({"version":1,"load":1,"age":1 /* note */})",
        R"({"load":1,"age":1})",
        R"({"version":1,"age":1})",
        R"({"version":1,"load":1})",
        R"({"version":"1","load":1,"age":1})",
        R"({"version":1.0,"load":1,"age":1})",
        R"({"version":1.5,"load":1,"age":1})",
        R"({"version":-1,"load":1,"age":1})",
        R"({"version":0,"load":1,"age":1})",
        R"({"version":9007199254740992,"load":1,"age":1})",
        R"({"version":18446744073709551616,"load":1,"age":1})",
        R"({"version":1,"load":"1","age":1})",
        R"({"version":1,"load":null,"age":1})",
        R"({"version":1,"load":true,"age":1})",
        R"({"version":1,"load":-0.5,"age":1})",
        R"({"version":1,"load":3600000.5,"age":1})",
        R"({"version":1,"load":1e400,"age":1})",
        R"({"version":1,"load":NaN,"age":1})",
        R"({"version":1,"load":Infinity,"age":1})",
        R"({"version":1,"load":1,"age":-1})",
        R"({"version":1,"load":1,"age":60001})",
        R"({"version":1,"load":1,"age":1,"at":null})",
        R"({"version":1,"load":1,"age":1,"at":"1799090472250"})",
        R"({"version":1,"load":1,"age":1,"at":12.5})",
        R"({"version":1,"load":1,"age":1,"at":1e14})",
        // Malformed UTF-8 in a member's name.
        "{\"version\":1,\"load\":1,\"age\":1,\"\xC3\x28\":0}",
        // A body past its size, however well formed.
        R"({"version":1,"load":1,"age":1})" + std::string(1024, ' '),
    };
    for (const std::string& body : bodies) {
        EXPECT_FALSE(ParseReport("load", body)) << body;
    }
    // A kind there is none of, with a body that would do for a load.
    const std::string good = R"({"version":1,"load":1,"age":1})";
    for (const char* kind : {"", "Load", "load/", "Layout", "layout/", "layouts"}) {
        EXPECT_EQ(LargestReport(kind), 0u) << kind;
        EXPECT_FALSE(ParseReport(kind, good)) << kind;
    }
    EXPECT_EQ(LargestReport("load"), 1024u);
    // A layout is a kind, read against the version served elsewhere.
    EXPECT_EQ(LargestReport("layout"), LayoutLimits{}.largestMessage);
    EXPECT_FALSE(ParseReport("layout", good));
}

}  // namespace
}  // namespace tintframe::live
