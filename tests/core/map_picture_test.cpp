#include "legibility/measure/map_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "histogram_of.h"
#include "legibility/colour/blend.h"
#include "legibility/measure/luminance_plane.h"

namespace tintframe {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// BGRA rows with straight alpha, as a decoder gives them.
std::vector<std::uint8_t> Bgra(const std::vector<Rgba>& pixels) {
    std::vector<std::uint8_t> bytes;
    for (const Rgba& p : pixels) bytes.insert(bytes.end(), {p.blue, p.green, p.red, p.alpha});
    return bytes;
}

// The left half black, the right half white.
std::vector<Rgba> HalfAndHalf(std::size_t width, std::size_t height) {
    std::vector<Rgba> pixels;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x)
            pixels.push_back(Opaque(x < width / 2 ? kBlack : kWhite));
    }
    return pixels;
}

Rgb PixelAt(const MapPicture& picture, std::size_t x, std::size_t y) {
    const std::uint8_t* p = picture.bgra.data() + (y * picture.width + x) * 4;
    EXPECT_EQ(p[3], 255);
    return {p[2], p[1], p[0]};
}

TEST(LuminancePlane, KeysEachPixelAsTheHistogramCountsIt) {
    // Every alpha of a few colours over a few page colours: the key is that
    // of the one colour the histogram makes of the pixel.
    for (const Rgb background : {kWhite, kBlack, Rgb{30, 200, 90}}) {
        for (const Rgb colour : {Rgb{255, 0, 0}, Rgb{12, 34, 56}, kWhite}) {
            std::vector<Rgba> row;
            for (int alpha = 0; alpha < 256; ++alpha) {
                row.push_back(
                    {colour.red, colour.green, colour.blue, static_cast<std::uint8_t>(alpha)});
            }
            const std::vector<std::uint8_t> bytes = Bgra(row);
            LuminancePlaneBuilder builder(256, 1, background);
            builder.AddBgraRows(0, 0, 1, 256, 1, bytes, bytes.size());
            const LuminancePlane plane = builder.Finish();
            ASSERT_EQ(plane.keys.size(), 256u);
            for (std::size_t alpha = 0; alpha < 256; ++alpha) {
                const auto one = LuminanceHistogram::FromBgra(
                    std::span(bytes).subspan(alpha * 4, 4), 1, 1, 4, background);
                EXPECT_EQ(plane.keys[alpha], KeyOf(one.Darkest())) << "alpha " << alpha;
            }
        }
    }
}

TEST(LuminancePlane, TakesBandsAndTheColumnsOfInterlacedPasses) {
    // A 4 x 3 image: the first two rows as one band, the last row in two
    // passes of every other column, as an interlaced PNG brings them.
    const std::vector<std::uint8_t> band = Bgra(HalfAndHalf(4, 2));
    const std::vector<std::uint8_t> even = Bgra({Opaque(kWhite), Opaque(kWhite)});
    const std::vector<std::uint8_t> odd = Bgra({Opaque(kBlack), Opaque(kBlack)});
    LuminancePlaneBuilder builder(4, 3, kWhite);
    builder.AddBgraRows(0, 0, 1, 4, 2, band, 16);
    builder.AddBgraRows(2, 0, 2, 2, 1, even, 8);
    builder.AddBgraRows(2, 1, 2, 2, 1, odd, 8);
    const LuminancePlane plane = builder.Finish();
    EXPECT_EQ(plane.width, 4u);
    EXPECT_EQ(plane.height, 3u);
    const std::vector<LuminanceKey> expected{0,     0,     65535, 65535, 0,     0,
                                             65535, 65535, 65535, 0,     65535, 0};
    EXPECT_EQ(plane.keys, expected);
}

TEST(LuminancePlane, RefusesPixelsOutsideItOrMissingBytes) {
    const std::vector<std::uint8_t> row = Bgra(HalfAndHalf(4, 1));
    LuminancePlaneBuilder builder(4, 2, kWhite);
    EXPECT_THROW(builder.AddBgraRows(2, 0, 1, 4, 1, row, 16), std::invalid_argument);
    EXPECT_THROW(builder.AddBgraRows(0, 1, 1, 4, 1, row, 16), std::invalid_argument);
    EXPECT_THROW(builder.AddBgraRows(0, 0, 1, 4, 2, row, 16), std::invalid_argument);
    EXPECT_NO_THROW(builder.AddBgraRows(1, 0, 1, 4, 1, row, 16));
}

TEST(MapPicture, KeepsTheImageItselfWhenSmallEnough) {
    const std::vector<Rgba> pixels{
        Opaque({1, 2, 3}), Opaque({4, 5, 6}), {255, 0, 0, 0}, Opaque({7, 8, 9})};
    const std::vector<std::uint8_t> bytes = Bgra(pixels);
    MapPictureBuilder builder(2, 2, 1024, Rgb{10, 20, 30});
    builder.AddBgraRows(0, 0, 1, 2, 2, bytes, 8);
    const MapPicture picture = builder.Finish();
    ASSERT_EQ(picture.width, 2u);
    ASSERT_EQ(picture.height, 2u);
    EXPECT_EQ(PixelAt(picture, 0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(PixelAt(picture, 1, 0), (Rgb{4, 5, 6}));
    // A transparent pixel shows the page's colour.
    EXPECT_EQ(PixelAt(picture, 0, 1), (Rgb{10, 20, 30}));
    EXPECT_EQ(PixelAt(picture, 1, 1), (Rgb{7, 8, 9}));
}

TEST(MapPicture, ScalesALargeImageDownByTheMeanOfWhatEachPixelStandsFor) {
    const std::vector<std::uint8_t> bytes = Bgra(HalfAndHalf(64, 32));
    MapPictureBuilder builder(64, 32, 8, kWhite);
    // In bands of eight rows.
    for (std::size_t y = 0; y < 32; y += 8) {
        builder.AddBgraRows(y, 0, 1, 64, 8, std::span(bytes).subspan(y * 64 * 4), 64 * 4);
    }
    const MapPicture picture = builder.Finish();
    ASSERT_EQ(picture.width, 8u);
    ASSERT_EQ(picture.height, 4u);
    for (std::size_t y = 0; y < 4; ++y) {
        for (std::size_t x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(picture, x, y), x < 4 ? kBlack : kWhite);
    }
    // Black and white alternating columns average to a mid grey.
    std::vector<Rgba> stripes;
    for (int x = 0; x < 8; ++x) stripes.push_back(Opaque(x % 2 ? kWhite : kBlack));
    const std::vector<std::uint8_t> striped = Bgra(stripes);
    MapPictureBuilder halves(8, 1, 4, kWhite);
    halves.AddBgraRows(0, 0, 1, 8, 1, striped, 32);
    EXPECT_EQ(PixelAt(halves.Finish(), 3, 0), (Rgb{128, 128, 128}));
}

TEST(MapPicture, FitsInsideAPaneKeepingItsShape) {
    struct Case {
        std::size_t width, height, paneWidth, paneHeight;
        PictureSize fitted;
    };
    const Case cases[] = {
        {64, 32, 100, 100, {100, 50}}, {32, 64, 100, 100, {50, 100}},
        {2, 1, 400, 300, {400, 200}},  {1, 1000, 10, 10, {1, 10}},
        {1000, 1, 10, 10, {10, 1}},    {640, 480, 320, 240, {320, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitInside(c.width, c.height, c.paneWidth, c.paneHeight), c.fitted)
            << c.width << " x " << c.height << " in " << c.paneWidth << " x " << c.paneHeight;
    }
}

TEST(MapPicture, ResamplesByTheMeanDownAndTheNearestUp) {
    MapPicture picture{
        4, 1, Bgra({Opaque(kBlack), Opaque({100, 100, 100}), Opaque(kWhite), Opaque(kWhite)})};
    const MapPicture smaller = Resampled(picture, {2, 1});
    EXPECT_EQ(PixelAt(smaller, 0, 0), (Rgb{50, 50, 50}));
    EXPECT_EQ(PixelAt(smaller, 1, 0), kWhite);
    const MapPicture larger = Resampled(smaller, {4, 2});
    for (std::size_t y = 0; y < 2; ++y) {
        EXPECT_EQ(PixelAt(larger, 1, y), (Rgb{50, 50, 50}));
        EXPECT_EQ(PixelAt(larger, 2, y), kWhite);
    }
}

// The marks of a reading over an 8 x 8 block as text: "." the image, "#"
// a line, "+" its edge.
std::string Pattern(PixelReading reading) {
    std::string text;
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            const HatchPart part = HatchAt(reading, x, y);
            text += part == HatchPart::kImage ? '.' : part == HatchPart::kLine ? '#' : '+';
        }
        text += '\n';
    }
    return text;
}

TEST(MapPicture, UnderThreeIsHatchedMoreStronglyThanUnderFourAndAHalf) {
    std::string clear;
    for (int y = 0; y < 8; ++y) clear += "........\n";
    EXPECT_EQ(Pattern(PixelReading::kReads), clear);
    EXPECT_EQ(Pattern(PixelReading::kUnder45),
              "##+.....\n#+.....#\n+.....##\n.....##+\n....##+.\n...##+..\n..##+...\n.##+....\n");
    const std::string under3 = Pattern(PixelReading::kUnder3);
    const std::string under45 = Pattern(PixelReading::kUnder45);
    // Lines of both diagonals: where the lighter hatch has its line, and
    // where it has it mirrored.
    std::size_t marked45 = 0;
    std::size_t marked3 = 0;
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            const char rising = under45[y * 9 + x];
            const char falling = under45[y * 9 + (9 - x) % 8];
            if (rising == '#' || falling == '#') {
                EXPECT_EQ(under3[y * 9 + x], '#') << x << "," << y;
            }
            marked45 += rising != '.';
            marked3 += under3[y * 9 + x] != '.';
        }
    }
    EXPECT_GT(marked3, marked45 * 3 / 2);
}

MapPicture Black(std::size_t width, std::size_t height) {
    MapPicture picture{width, height, std::vector<std::uint8_t>(width * height * 4, 0)};
    for (std::size_t i = 3; i < picture.bgra.size(); i += 4) picture.bgra[i] = 255;
    return picture;
}

TEST(MapPicture, MarksOnlyWhereTheTextFailsOutlinedAndHatched) {
    MapPicture picture = Black(16, 16);
    std::vector<PixelReading> map(16 * 16, PixelReading::kReads);
    for (std::size_t y = 0; y < 16; ++y) {
        for (std::size_t x = 8; x < 16; ++x) map[y * 16 + x] = PixelReading::kUnder3;
    }
    const Rgb hatch{255, 0, 255};
    MarkFailures(picture, map, hatch);
    std::size_t lines = 0;
    for (std::size_t y = 0; y < 16; ++y) {
        for (std::size_t x = 0; x < 16; ++x) {
            const Rgb shown = PixelAt(picture, x, y);
            if (x < 8) {
                EXPECT_EQ(shown, kBlack) << x << "," << y;
                continue;
            }
            // The column next to the part that reads is its outline.
            const HatchPart part = x == 8 ? HatchPart::kLine : HatchAt(PixelReading::kUnder3, x, y);
            EXPECT_EQ(shown, part == HatchPart::kLine   ? hatch
                             : part == HatchPart::kEdge ? HatchEdge(hatch)
                                                        : kBlack)
                << x << "," << y;
            lines += part == HatchPart::kLine && x > 8;
        }
    }
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(HatchEdge(hatch), kBlack);
    EXPECT_EQ(HatchEdge({0, 0, 255}), kWhite);
}

TEST(MapPicture, AFailingPixelAloneStillShows) {
    // At every place of the pattern, under either threshold.
    for (const PixelReading reading : {PixelReading::kUnder45, PixelReading::kUnder3}) {
        for (std::size_t at = 0; at < 64; ++at) {
            MapPicture picture = Black(8, 8);
            std::vector<PixelReading> map(64, PixelReading::kReads);
            map[at] = reading;
            MarkFailures(picture, map, {0, 255, 255});
            EXPECT_EQ(PixelAt(picture, at % 8, at / 8), (Rgb{0, 255, 255})) << at;
        }
    }
}

TEST(MapPicture, TheHatchStandsOutFromTheImage) {
    EXPECT_EQ(HatchColourFor(HistogramOf({kBlack, kWhite})), (Rgb{255, 0, 255}));
    // An image of magenta and pinks gets another colour.
    EXPECT_NE(HatchColourFor(HistogramOf({{255, 0, 255}, {240, 40, 230}, {250, 10, 200}})),
              (Rgb{255, 0, 255}));
}

TEST(MapPicture, ATranslucentBackingIsLaidOverEveryPixel) {
    MapPicture picture{2, 1, Bgra({Opaque(kWhite), Opaque(kBlack)})};
    LayOver(picture, {0, 0, 0, 128});
    EXPECT_EQ(PixelAt(picture, 0, 0), Over({0, 0, 0, 128}, kWhite));
    EXPECT_EQ(PixelAt(picture, 1, 0), kBlack);
}

}  // namespace
}  // namespace tintframe
