#include "image/png_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "png_maker.h"

namespace tintframe::testing {
namespace {

using image::PngRead;

// The picture put back together from the rows, each pixel's visits counted.
class Assembled : public image::PngRowSink {
public:
    image::PngHeader header;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB
    std::vector<int> visits;
    int stopAfterRows = -1;

    bool Start(const image::PngHeader& h) override {
        header = h;
        argb.assign(std::size_t{h.width} * h.height, 0);
        visits.assign(argb.size(), 0);
        return true;
    }
    bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
             std::span<const std::uint8_t> bgra) override {
        if (stopAfterRows == 0) return false;
        --stopAfterRows;
        for (std::size_t i = 0; i < bgra.size() / 4; ++i) {
            const std::size_t at = std::size_t{y} * header.width + x0 + i * step;
            const std::uint8_t* p = bgra.data() + 4 * i;
            argb.at(at) = std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                          std::uint32_t{p[1]} << 8 | p[0];
            ++visits.at(at);
        }
        return true;
    }
};

// Reads from a string, at most `piece` bytes at a time.
image::ByteReader FromString(const std::string& bytes, std::size_t piece = 1 << 20) {
    auto at = std::make_shared<std::size_t>(0);
    return [&bytes, at, piece](std::span<std::uint8_t> out) {
        const std::size_t n = std::min({out.size(), bytes.size() - *at, piece});
        std::memcpy(out.data(), bytes.data() + *at, n);
        *at += n;
        return n;
    };
}

PngRead Decode(const std::string& file, Assembled& sink, std::size_t piece = 1 << 20) {
    return image::ReadPngRows(FromString(file, piece), sink);
}

// Every colour type at every depth it allows: the samples, and what the
// browser shows of them as 8-bit BGRA (16 bits keep their high byte; lower
// depths scale up).
struct FormatCase {
    const char* name;
    int colourType, depth;
    std::vector<std::uint32_t> pixel0, pixel1;
    std::uint32_t shown0, shown1;  // 0xAARRGGBB
    std::vector<std::array<std::uint8_t, 3>> palette = {};
    std::string transparency = {};
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class PngFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PngFormats, ShowsEachPixelAsTheBrowserDoes) {
    const FormatCase& c = GetParam();
    for (bool interlaced : {false, true}) {
        for (int filter : {0, 5}) {
            PngPicture picture{11, 9,         c.depth,        c.colourType, interlaced,
                               {}, c.palette, c.transparency, filter,       {}};
            for (std::uint32_t y = 0; y < picture.height; ++y) {
                for (std::uint32_t x = 0; x < picture.width; ++x) {
                    picture.samples.push_back((x + y) % 3 == 0 ? c.pixel1 : c.pixel0);
                }
            }
            Assembled sink;
            ASSERT_EQ(Decode(PngFile(picture), sink, 7), PngRead::kDone)
                << "interlaced " << interlaced << ", filter " << filter;
            EXPECT_EQ(sink.header.interlaced, interlaced);
            for (std::uint32_t y = 0; y < picture.height; ++y) {
                for (std::uint32_t x = 0; x < picture.width; ++x) {
                    const std::size_t at = y * picture.width + x;
                    ASSERT_EQ(sink.visits[at], 1) << x << ", " << y;
                    ASSERT_EQ(sink.argb[at], (x + y) % 3 == 0 ? c.shown1 : c.shown0)
                        << std::hex << x << ", " << y << " interlaced " << interlaced;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PngFormats,
    ::testing::Values(
        FormatCase{"Grey1", 0, 1, {0}, {1}, 0xFF000000, 0xFFFFFFFF},
        FormatCase{"Grey2", 0, 2, {1}, {3}, 0xFF555555, 0xFFFFFFFF},
        FormatCase{"Grey4", 0, 4, {7}, {15}, 0xFF777777, 0xFFFFFFFF},
        FormatCase{"Grey8", 0, 8, {0x12}, {0xFE}, 0xFF121212, 0xFFFEFEFE},
        // High byte, as Chromium: 0x80FF shows as 0x80 (checked in its screenshots).
        FormatCase{"Grey16", 0, 16, {0x80FF}, {0x7F80}, 0xFF808080, 0xFF7F7F7F},
        FormatCase{"Grey8Transparent",
                   0,
                   8,
                   {0x40},
                   {0x41},
                   0x00404040,
                   0xFF414141,
                   {},
                   std::string("\x00\x40", 2)},
        FormatCase{"Grey16TransparentByAllSixteenBits",
                   0,
                   16,
                   {0x4000},
                   {0x4001},
                   0x00404040,
                   0xFF404040,
                   {},
                   std::string("\x40\x00", 2)},
        FormatCase{"Rgb8", 2, 8, {1, 2, 3}, {250, 128, 7}, 0xFF010203, 0xFFFA8007},
        FormatCase{
            "Rgb16", 2, 16, {0x1080, 0x207F, 0xA081}, {0xFFFF, 0, 0x0101}, 0xFF1020A0, 0xFFFF0001},
        FormatCase{"Rgb8Transparent",
                   2,
                   8,
                   {1, 2, 3},
                   {1, 2, 4},
                   0x00010203,
                   0xFF010204,
                   {},
                   std::string("\x00\x01\x00\x02\x00\x03", 6)},
        FormatCase{"Palette1",
                   3,
                   1,
                   {0},
                   {1},
                   0xFF102030,
                   0x80405060,
                   {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}},
                   std::string("\xFF\x80", 2)},
        FormatCase{"Palette2",
                   3,
                   2,
                   {2},
                   {3},
                   0xFFAABBCC,
                   0xFF000000,
                   {{1, 1, 1}, {2, 2, 2}, {0xAA, 0xBB, 0xCC}}},  // 3 is past the palette
        FormatCase{"Palette4",
                   3,
                   4,
                   {9},
                   {0},
                   0xFF090909,
                   0x00000000,
                   {{0, 0, 0},
                    {1, 1, 1},
                    {2, 2, 2},
                    {3, 3, 3},
                    {4, 4, 4},
                    {5, 5, 5},
                    {6, 6, 6},
                    {7, 7, 7},
                    {8, 8, 8},
                    {9, 9, 9}},
                   std::string("\x00", 1)},
        FormatCase{
            "Palette8", 3, 8, {1}, {0}, 0xFFFFFF00, 0xFF0000FF, {{0, 0, 0xFF}, {0xFF, 0xFF, 0}}},
        FormatCase{"GreyAlpha8", 4, 8, {0x20, 0x80}, {0xF0, 0}, 0x80202020, 0x00F0F0F0},
        FormatCase{
            "GreyAlpha16", 4, 16, {0x20FF, 0x80FF}, {0xF000, 0xFFFF}, 0x80202020, 0xFFF0F0F0},
        FormatCase{"Rgba8", 6, 8, {1, 2, 3, 4}, {200, 100, 50, 255}, 0x04010203, 0xFFC86432},
        FormatCase{"Rgba16",
                   6,
                   16,
                   {0x0100, 0x02FF, 0x0380, 0x04FF},
                   {0xFFFF, 0, 0, 0x7F00},
                   0x04010203,
                   0x7FFF0000}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

PngPicture Noise(std::uint32_t width, std::uint32_t height, int seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    const auto level = [&] { return static_cast<std::uint32_t>(random() & 0xFF); };
    PngPicture picture{width, height, 8, 6, false, {}, {}, {}, 5, {}};
    for (std::uint32_t i = 0; i < width * height; ++i) {
        picture.samples.push_back({level(), level(), level(), level()});
    }
    return picture;
}

TEST(PngRows, ReadsNoiseUnderEveryFilterAndInterlacedByteByByte) {
    for (bool interlaced : {false, true}) {
        PngPicture picture = Noise(37, 23, interlaced ? 2 : 1);
        picture.interlaced = interlaced;
        Assembled sink;
        ASSERT_EQ(Decode(PngFile(picture), sink, 1), PngRead::kDone);
        for (std::size_t i = 0; i < picture.samples.size(); ++i) {
            const auto& s = picture.samples[i];
            ASSERT_EQ(sink.argb[i], s[3] << 24 | s[0] << 16 | s[1] << 8 | s[2]) << i;
        }
    }
}

TEST(PngRows, AnImageSmallerThanAnInterlacePassSkipsTheEmptyPasses) {
    for (const auto& [w, h] : {std::pair{1u, 1u}, {2u, 1u}, {1u, 5u}, {3u, 2u}}) {
        PngPicture picture = Noise(w, h, 3);
        picture.interlaced = true;
        Assembled sink;
        ASSERT_EQ(Decode(PngFile(picture), sink), PngRead::kDone) << w << " x " << h;
        for (int v : sink.visits) EXPECT_EQ(v, 1);
    }
}

TEST(PngRows, SaysWhenItIsNoPngOrDamaged) {
    const std::string good = PngFile(Noise(8, 8, 4));
    Assembled sink;
    EXPECT_EQ(Decode("", sink), PngRead::kNotPng);
    EXPECT_EQ(Decode("GIF89a....", sink), PngRead::kNotPng);
    EXPECT_EQ(Decode(good.substr(0, 7), sink), PngRead::kNotPng);
    EXPECT_EQ(Decode(good, sink), PngRead::kDone);

    std::string badCrc = good;
    badCrc[8 + 8 + 13] ^= 1;  // the header's CRC
    EXPECT_EQ(Decode(badCrc, sink), PngRead::kDamaged);
    EXPECT_EQ(Decode(good.substr(0, good.size() / 2), sink), PngRead::kDamaged);
    EXPECT_EQ(Decode(good.substr(0, 8) + std::string(40, 'Z'), sink), PngRead::kDamaged);

    // A palette image without its palette; an unknown critical chunk.
    PngPicture noPalette{4,  4,  8, 3, false, std::vector<std::vector<std::uint32_t>>(16, {0}),
                         {}, {}, 0, {}};
    EXPECT_EQ(Decode(PngFile(noPalette), sink), PngRead::kDamaged);
    PngPicture unknown = Noise(4, 4, 5);
    unknown.extraChunks.push_back(png::Chunk("XYZW", "?"));
    EXPECT_EQ(Decode(PngFile(unknown), sink), PngRead::kDamaged);
    // An ancillary chunk it does not know is passed over.
    PngPicture ancillary = Noise(4, 4, 5);
    ancillary.extraChunks.push_back(png::Chunk("tEXt", "Comment\0hello"));
    EXPECT_EQ(Decode(PngFile(ancillary), sink), PngRead::kDone);
}

TEST(PngRows, StopsWhenTheSinkSaysSo) {
    Assembled sink;
    sink.stopAfterRows = 3;
    EXPECT_EQ(Decode(PngFile(Noise(8, 8, 6)), sink), PngRead::kStopped);
    EXPECT_EQ(std::count(sink.visits.begin(), sink.visits.end(), 1), 3 * 8);
}

TEST(PngRows, TellsAnAnimatedPng) {
    // One frame, the default image.
    PngPicture picture = Noise(4, 4, 7);
    picture.extraChunks.push_back(png::Chunk("acTL", std::string("\0\0\0\1\0\0\0\0", 8)));
    std::string control(4, '\0');
    for (const std::uint32_t side : {4u, 4u, 0u, 0u}) png::Add32(control, side);
    control += std::string("\0\1\0\x64\0\0", 6);
    picture.extraChunks.push_back(png::Chunk("fcTL", control));
    Assembled sink;
    ASSERT_EQ(Decode(PngFile(picture), sink), PngRead::kDone);
    EXPECT_TRUE(sink.header.animated);
    EXPECT_EQ(std::count(sink.visits.begin(), sink.visits.end(), 1), 16);
}

}  // namespace
}  // namespace tintframe::testing
