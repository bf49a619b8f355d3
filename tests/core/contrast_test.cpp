#include "legibility/colour/contrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "legibility/measure/report_text.h"

namespace tintframe {
namespace {

struct PairCase {
    std::uint32_t a;
    std::uint32_t b;
    double exact;      // worked out to 16 places with 50-digit decimals
    const char* text;  // as the report shows it
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << HexText(Unpacked(c.a)) << " / " << HexText(Unpacked(c.b));
}

class ContrastPairs : public testing::TestWithParam<PairCase> {};

TEST_P(ContrastPairs, MatchTheKnownRatios) {
    const PairCase& c = GetParam();
    const double ratio = ContrastRatio(Unpacked(c.a), Unpacked(c.b));
    EXPECT_NEAR(ratio, c.exact, 1e-13);
    EXPECT_EQ(ContrastRatio(Unpacked(c.b), Unpacked(c.a)), ratio);
    EXPECT_EQ(RatioText(ratio), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContrastPairs,
    testing::Values(PairCase{0xFFFFFF, 0x000000, 21.0, "21.00"},
                    PairCase{0xFF0000, 0x000000, 5.252, "5.25"},
                    PairCase{0x000080, 0x000000, 1.3117025621644704, "1.31"},
                    PairCase{0xFFFFFF, 0xFFFFFF, 1.0, "1.00"},
                    // Both under the sRGB threshold, on its straight line.
                    PairCase{0x0A0A0A, 0x000000, 1.0607053967097675, "1.06"},
                    PairCase{0xFFFF00, 0x000000, 19.556, "19.55"},
                    PairCase{0x00FF00, 0x000000, 15.304, "15.30"},
                    PairCase{0x808080, 0x000000, 5.3172100022779833, "5.31"},
                    PairCase{0x808080, 0xFFFFFF, 3.9494396480491165, "3.94"},
                    PairCase{0xFF0000, 0xFFFFFF, 3.9984767707539985, "3.99"},
                    PairCase{0x0000FF, 0xFFFFFF, 8.5924713584288052, "8.59"},
                    PairCase{0x008000, 0xFFFFFF, 5.1374027808245746, "5.13"},
                    PairCase{0x663399, 0xFFFFFF, 8.4051498962303235, "8.40"},
                    // The greys either side of 4.5:1 and 3:1 against white and black.
                    PairCase{0xFFFFFF, 0x767676, 4.5422249596052541, "4.54"},
                    PairCase{0xFFFFFF, 0x777777, 4.4780894535772156, "4.47"},
                    PairCase{0xFFFFFF, 0x949494, 3.0334698257384760, "3.03"},
                    PairCase{0xFFFFFF, 0x959595, 2.9953461357088118, "2.99"},
                    PairCase{0x000000, 0x757575, 4.5577683196725826, "4.55"},
                    PairCase{0x000000, 0x595959, 2.9979745649422779, "2.99"},
                    PairCase{0x000000, 0x5A5A5A, 3.0448346617620256, "3.04"}));

TEST(RelativeLuminance, RunsFromBlackToWhiteAndBendsAtTheThreshold) {
    EXPECT_EQ(RelativeLuminance({0, 0, 0}), 0.0);
    EXPECT_EQ(RelativeLuminance({255, 255, 255}), 1.0);
    // 10/255 lies under 0.04045 and is scaled; 11/255 lies over it and is curved.
    EXPECT_NEAR(RelativeLuminance({10, 10, 10}), 10 / 255.0 / 12.92, 1e-16);
    EXPECT_NEAR(RelativeLuminance({11, 11, 11}), std::pow((11 / 255.0 + 0.055) / 1.055, 2.4),
                1e-16);
    EXPECT_NEAR(RelativeLuminance({255, 0, 0}), 0.2126, 1e-16);
    EXPECT_NEAR(RelativeLuminance({0, 255, 0}), 0.7152, 1e-16);
    EXPECT_NEAR(RelativeLuminance({0, 0, 255}), 0.0722, 1e-16);
}

}  // namespace
}  // namespace tintframe
