#include "legibility/colour/blend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

// Expected values are headless Chromium's (156) pixels. Boxes with a
// translucent background over backdrops of several colours, and the inside
// of a large bold full-block glyph in a translucent text colour, paint the
// same; tests/reference/chromium_colours.mjs paint (with --text for the
// glyphs) asks it again.

namespace tintframe {
namespace {

struct BlendCase {
    Rgba top;
    std::uint32_t bottom;  // 0xRRGGBB
    std::uint32_t painted;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << "#" << HexText(c.top.Channels()).substr(1) << " alpha " << int{c.top.alpha} << " over "
        << HexText(Unpacked(c.bottom));
}

class OverPaints : public testing::TestWithParam<BlendCase> {};

TEST_P(OverPaints, AsChromiumsRasteriser) {
    const BlendCase& c = GetParam();
    EXPECT_EQ(HexText(Over(c.top, Unpacked(c.bottom))), HexText(Unpacked(c.painted)));
}

// Each colour over black, white, #3A7BD5 and #808080.
struct OverBackdrops {
    Rgba top;
    std::array<std::uint32_t, 4> painted;
};

constexpr std::array<std::uint32_t, 4> kBackdrops = {0x000000, 0xFFFFFF, 0x3A7BD5, 0x808080};

constexpr std::array<OverBackdrops, 16> kOverBackdrops = {{
    {{0xC8, 0x64, 0x32, 0x80}, {0x643219, 0xE3B198, 0x816F83, 0xA47259}},
    {{0xC8, 0x64, 0x32, 0x7F}, {0x643219, 0xE4B299, 0x816F84, 0xA47259}},
    {{0xFD, 0x20, 0xF1, 0xF1}, {0xEF1EE4, 0xFD2CF2, 0xF225F0, 0xF625EB}},
    {{0xE6, 0x82, 0xF1, 0xF1}, {0xD97BE4, 0xE789F2, 0xDC82F0, 0xE082EB}},
    {{0x3C, 0x44, 0xF1, 0xF1}, {0x3940E4, 0x474EF2, 0x3C47F0, 0x4047EB}},
    {{0xF9, 0xC2, 0xDD, 0xDD}, {0xD8A8C0, 0xFACAE2, 0xDFB8DD, 0xE9B9D1}},
    {{0x75, 0x01, 0x0F, 0x0F}, {0x070001, 0xF7F0F1, 0x3D73C9, 0x7F7879}},
    {{0xD8, 0x04, 0x0E, 0x0E}, {0x0C0001, 0xFDF1F2, 0x4274CA, 0x85797A}},
    {{0xFF, 0xFF, 0xFF, 0x01}, {0x010101, 0xFFFFFF, 0x3A7BD5, 0x808080}},
    {{0x00, 0x00, 0x00, 0xFE}, {0x000000, 0x010101, 0x000001, 0x010101}},
    {{0xFF, 0xFF, 0xFF, 0x80}, {0x808080, 0xFFFFFF, 0x9DBDEA, 0xC0C0C0}},
    {{0x00, 0x00, 0x00, 0x7F}, {0x000000, 0x808080, 0x1D3D6B, 0x404040}},
    {{0x12, 0x34, 0x56, 0x00}, {0x000000, 0xFFFFFF, 0x3A7BD5, 0x808080}},
    {{0x12, 0x34, 0x56, 0xFF}, {0x123456, 0x123456, 0x123456, 0x123456}},
    {{0x80, 0x40, 0xC0, 0xC0}, {0x603091, 0x9F6FD0, 0x6E4EC6, 0x8050B1}},
    {{0x40, 0xC0, 0x80, 0x40}, {0x103020, 0xCFEFDF, 0x3B8CBF, 0x709080}},
}};

std::vector<BlendCase> BackdropCases() {
    std::vector<BlendCase> cases;
    for (const auto& [top, painted] : kOverBackdrops) {
        for (std::size_t i = 0; i < kBackdrops.size(); ++i) {
            cases.push_back({top, kBackdrops[i], painted[i]});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Backdrops, OverPaints, testing::ValuesIn(BackdropCases()));

// Random colours, alphas and backdrops.
INSTANTIATE_TEST_SUITE_P(Random, OverPaints,
                         testing::Values(BlendCase{{0x61, 0x5E, 0xF3, 0x5F}, 0xE7EEE7, 0xB5B8EC},
                                         BlendCase{{0x48, 0x2E, 0x15, 0xCA}, 0x30E49B, 0x435431},
                                         BlendCase{{0x20, 0x1E, 0x12, 0x61}, 0xE75007, 0x9B3C0B},
                                         BlendCase{{0xA7, 0xE1, 0x64, 0x77}, 0x7B0FED, 0x8F71AD},
                                         BlendCase{{0x2B, 0xEA, 0x8E, 0xD0}, 0x96FF02, 0x3FEE74},
                                         BlendCase{{0x75, 0x93, 0x0F, 0x23}, 0x2A82A1, 0x34848C},
                                         BlendCase{{0x94, 0xC5, 0x22, 0x08}, 0x37CD37, 0x3ACC36},
                                         BlendCase{{0x1A, 0xF0, 0xC0, 0xCB}, 0x006D6B, 0x15D5AF},
                                         BlendCase{{0x8A, 0xAC, 0x2C, 0x9F}, 0xD62565, 0xA77941},
                                         BlendCase{{0x3C, 0x44, 0x7E, 0x33}, 0xAA07D1, 0x9413C0},
                                         BlendCase{{0xF9, 0x5A, 0x60, 0xE5}, 0x051EEE, 0xE0546F},
                                         BlendCase{{0xC4, 0x3B, 0xCA, 0xD7}, 0x6143D6, 0xB43CCC}));

// Fully opaque paints itself and fully transparent leaves what is below,
// for every level.
TEST(Over, OpaqueAndTransparentEnds) {
    for (int level = 0; level < 256; ++level) {
        const auto l = static_cast<std::uint8_t>(level);
        const auto m = static_cast<std::uint8_t>(255 - level);
        EXPECT_EQ(Over({l, m, l, 255}, {m, l, 7}), (Rgb{l, m, l}));
        EXPECT_EQ(Over({l, m, l, 0}, {m, l, 7}), (Rgb{m, l, 7}));
    }
}

}  // namespace
}  // namespace tintframe
