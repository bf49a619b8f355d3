#include "legibility/measure/luminance_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

struct Bgra {
    std::uint8_t blue, green, red, alpha;
};

constexpr Bgra Opaque(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb >> 16), 255};
}

// Rows of `width` pixels, each row followed by `padding` bytes of opaque
// red, which must never be counted.
struct Image {
    std::size_t width;
    std::size_t height;
    std::size_t stride;
    std::vector<std::uint8_t> bytes;
};

Image MakeImage(std::size_t width, const std::vector<Bgra>& pixels, std::size_t padding = 0) {
    Image image{width, pixels.size() / width, width * 4 + padding, {}};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Bgra& p = pixels[i];
        image.bytes.insert(image.bytes.end(), {p.blue, p.green, p.red, p.alpha});
        if ((i + 1) % width == 0) {
            for (std::size_t k = 0; k < padding; ++k) image.bytes.push_back(k % 4 >= 2 ? 255 : 0);
        }
    }
    return image;
}

LuminanceHistogram Histogram(const Image& image) {
    return LuminanceHistogram::FromBgra(image.bytes, image.width, image.height, image.stride);
}

// Straight alpha over white, worked out in floating point.
Rgb OverWhite(const Bgra& p) {
    const auto blend = [&](int level) {
        return static_cast<std::uint8_t>(
            std::lround((level * p.alpha + 255.0 * (255 - p.alpha)) / 255.0));
    };
    return {blend(p.red), blend(p.green), blend(p.blue)};
}

struct BlendCase {
    Bgra pixel;
    std::uint32_t shown;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << "BGRA " << int{c.pixel.blue} << " " << int{c.pixel.green} << " " << int{c.pixel.red}
        << " " << int{c.pixel.alpha};
}

class HistogramBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(HistogramBlend, CountsPixelsAsShownOverWhite) {
    const auto histogram = Histogram(MakeImage(1, {GetParam().pixel}));
    EXPECT_EQ(Packed(histogram.Darkest()), GetParam().shown);
    EXPECT_EQ(Packed(histogram.Lightest()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistogramBlend,
    testing::Values(BlendCase{{0, 0, 255, 255}, 0xFF0000}, BlendCase{{0, 0, 0, 0}, 0xFFFFFF},
                    BlendCase{{12, 34, 56, 0}, 0xFFFFFF}, BlendCase{{0, 0, 0, 128}, 0x7F7F7F},
                    BlendCase{{0, 0, 255, 128}, 0xFF7F7F}, BlendCase{{0, 0, 0, 1}, 0xFEFEFE},
                    BlendCase{{0, 0, 0, 254}, 0x010101},
                    BlendCase{{1, 1, 1, 128}, 0x808080},  // 127.502
                    BlendCase{{200, 100, 50, 100}, 0xAFC2E9},
                    BlendCase{{255, 255, 255, 77}, 0xFFFFFF}));

// Over a page colour of its own, as headless Chromium drew these pixels
// under BODY BGCOLOR=#336699 (read off its screenshots).
struct BackgroundCase {
    Bgra pixel;
    std::uint32_t shown;
};

TEST(LuminanceHistogramBuilder, BlendsOverThePageColourAsChromiumDraws) {
    const BackgroundCase cases[] = {
        {{0, 0, 0, 128}, 0x19334C},       {{0, 0, 255, 1}, 0x336598},
        {{50, 100, 200, 77}, 0x5F6579},   {{130, 250, 10, 200}, 0x13DA87},
        {{255, 255, 255, 128}, 0x99B3CC}, {{0, 0, 0, 254}, 0x000001},
        {{0, 0, 0, 1}, 0x326598},         {{30, 60, 90, 0}, 0x336699},
        {{128, 128, 128, 127}, 0x59738D}, {{3, 2, 1, 3}, 0x326497},
        {{9, 9, 9, 255}, 0x090909},
    };
    for (const BackgroundCase& c : cases) {
        LuminanceHistogram::Builder builder(Rgb{0x33, 0x66, 0x99});
        const Image image = MakeImage(1, {c.pixel});
        builder.AddBgraRows(image.bytes, 1, 1, 4);
        const auto histogram = builder.Finish();
        EXPECT_EQ(HexText(histogram.Darkest()), HexText(Unpacked(c.shown)))
            << int{c.pixel.blue} << " " << int{c.pixel.green} << " " << int{c.pixel.red} << " "
            << int{c.pixel.alpha};
    }
}

// Rows added a few at a time count as the whole picture at once.
TEST(LuminanceHistogramBuilder, CountsBandsAsTheWhole) {
    std::mt19937 random(7);
    std::vector<Bgra> pixels(13 * 11);
    for (Bgra& pixel : pixels) {
        pixel = Opaque(random() & 0x0F0F0F);
        if (random() % 3 == 0) pixel.alpha = static_cast<std::uint8_t>(random());
    }
    const Image image = MakeImage(13, pixels, 8);
    const Rgb page{200, 10, 90};
    const auto whole =
        LuminanceHistogram::FromBgra(image.bytes, image.width, image.height, image.stride, page);
    LuminanceHistogram::Builder builder(page);
    for (std::size_t y = 0; y < image.height; y += 4) {
        const std::size_t rows = std::min<std::size_t>(4, image.height - y);
        builder.AddBgraRows(std::span(image.bytes).subspan(y * image.stride), image.width, rows,
                            image.stride);
    }
    builder.AddBgraRows({}, image.width, 0, image.stride);  // no rows: nothing
    EXPECT_EQ(builder.PixelCount(), pixels.size());
    const auto bands = builder.Finish();
    EXPECT_EQ(bands.PixelCount(), whole.PixelCount());
    EXPECT_EQ(bands.ColourCount(), whole.ColourCount());
    for (std::uint32_t text : {0x000000u, 0xFFFFFFu, 0x808080u, 0xC80A5Au}) {
        for (double ratio : {1.5, 3.0, 4.5}) {
            EXPECT_EQ(bands.PixelsReaching(Unpacked(text), ratio),
                      whole.PixelsReaching(Unpacked(text), ratio));
        }
    }
    EXPECT_THROW(builder.Finish(), std::invalid_argument) << "emptied by the first";
}

TEST(LuminanceHistogramBuilder, CountsOpaquePixelsAndStopsAtItsLimit) {
    LuminanceHistogram::Builder builder;
    builder.AddOpaque({1, 2, 3}, 3);
    EXPECT_EQ(builder.PixelCount(), 3u);
    const std::vector<std::uint8_t> row(4 * 4, 0xFF);
    EXPECT_THROW(builder.AddBgraRows(row, 4, 2, 16), std::invalid_argument)
        << "two rows, one given";
    EXPECT_THROW(builder.AddOpaque({0, 0, 0}, LuminanceHistogram::kMostPixels - 2),
                 std::invalid_argument);
    EXPECT_EQ(builder.PixelCount(), 3u) << "nothing counted of what was refused";
    const auto histogram = builder.Finish();
    EXPECT_EQ(histogram.PixelCount(), 3u);
    EXPECT_EQ(Packed(histogram.Lightest()), 0x010203u);
}

TEST(LuminanceHistogram, HalfBlackHalfWhite) {
    const auto histogram = Histogram(
        MakeImage(2, {Opaque(0x000000), Opaque(0xFFFFFF), Opaque(0xFFFFFF), Opaque(0x000000)}));
    EXPECT_EQ(histogram.PixelCount(), 4u);
    EXPECT_EQ(histogram.ColourCount(), 2u);
    EXPECT_EQ(Packed(histogram.Darkest()), 0x000000u);
    EXPECT_EQ(Packed(histogram.Lightest()), 0xFFFFFFu);
    EXPECT_EQ(histogram.LowestRatio({255, 255, 255}), 1.0);
    EXPECT_EQ(histogram.HighestRatio({255, 255, 255}), 21.0);
    EXPECT_EQ(histogram.PixelsReaching({255, 255, 255}, 4.5), 2u);
    EXPECT_EQ(histogram.PixelsReaching({128, 128, 128}, 3), 4u);
    EXPECT_EQ(histogram.PixelsReaching({128, 128, 128}, 4.5), 2u);
}

TEST(LuminanceHistogram, ReadsRowsByStrideAndNotThePaddingBetween) {
    const auto histogram = Histogram(
        MakeImage(2, {Opaque(0x000000), Opaque(0xFFFFFF), Opaque(0x000000), Opaque(0x000000)}, 8));
    EXPECT_EQ(histogram.PixelCount(), 4u);
    EXPECT_EQ(histogram.ColourCount(), 2u);
    EXPECT_EQ(histogram.PixelsReaching({255, 255, 255}, 4.5), 3u);
}

// Colours on more pixels than a counter holds count whole: on exactly 256
// (a byte that has come round to zero), 512, and hundreds of thousands.
TEST(LuminanceHistogram, CountsColoursPastWhatACounterHolds) {
    std::vector<Bgra> pixels(400 * 400, Opaque(0x000000));
    for (std::size_t i = 0; i < 256; ++i) pixels[i * 7] = Opaque(0xFF0000);
    for (std::size_t i = 0; i < 512; ++i) pixels[i * 7 + 3] = Opaque(0x0000FF);
    pixels[12345] = Opaque(0xFFFFFF);
    const auto histogram = Histogram(MakeImage(400, pixels));
    EXPECT_EQ(histogram.PixelCount(), 160000u);
    EXPECT_EQ(histogram.ColourCount(), 4u);
    // Only a colour itself is at 1:1 with it.
    const double aboveOne = std::nextafter(1.0, 2.0);
    EXPECT_EQ(histogram.PixelsReaching({255, 0, 0}, aboveOne), 160000u - 256);
    EXPECT_EQ(histogram.PixelsReaching({0, 0, 255}, aboveOne), 160000u - 512);
    EXPECT_EQ(histogram.PixelsReaching({0, 0, 0}, aboveOne), 256u + 512 + 1);
    EXPECT_EQ(histogram.PixelsReaching({255, 255, 255}, aboveOne), 160000u - 1);
}

TEST(LuminanceHistogram, RejectsShapesItCannotRead) {
    const std::vector<std::uint8_t> bytes(64, 0);
    struct Shape {
        std::size_t size, width, height, stride;
    };
    for (const Shape& s : {Shape{64, 0, 4, 16}, Shape{64, 4, 0, 16}, Shape{64, 4, 4, 15},
                           Shape{63, 4, 4, 16}, Shape{60, 4, 4, 20}, Shape{3, 1, 1, 4},
                           Shape{64, std::size_t{1} << 20, std::size_t{1} << 20, 1 << 22}}) {
        EXPECT_THROW(LuminanceHistogram::FromBgra(std::span(bytes).first(s.size), s.width, s.height,
                                                  s.stride),
                     std::invalid_argument)
            << s.size << " bytes, " << s.width << " x " << s.height << ", stride " << s.stride;
    }
    // The last row needs no padding after it.
    EXPECT_NO_THROW(LuminanceHistogram::FromBgra(std::span(bytes).first(56), 4, 3, 20));
}

// The histogram answers exactly as a look at every pixel would: random
// images from a few colours (so counts add up and luminances tie), some
// translucent, judged for text colours in and out of the image, and the
// greys that lie either side of 4.5:1 and 3:1 against white.
TEST(LuminanceHistogram, AnswersAsEveryPixelWould) {
    const std::vector<double> ratios = {1.0, 1.5, 3.0, 4.5, 7.0, 20.0, 21.0};
    std::mt19937 random(20260101);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::uint32_t> palette = {0x767676, 0x777777, 0x949494, 0x959595};
        for (int i = 0; i < 12; ++i) palette.push_back(random() & 0xFFFFFF);
        const std::size_t width = 1 + random() % 23;
        std::vector<Bgra> pixels(width * (1 + random() % 17));
        for (Bgra& pixel : pixels) {
            pixel = Opaque(palette[random() % palette.size()]);
            if (random() % 5 == 0) pixel.alpha = static_cast<std::uint8_t>(random());
        }
        const auto histogram = Histogram(MakeImage(width, pixels, random() % 3 * 4));

        std::vector<std::uint32_t> texts = {0x000000, 0xFFFFFF};
        for (int i = 0; i < 4; ++i) texts.push_back(palette[random() % palette.size()]);
        for (int i = 0; i < 4; ++i) texts.push_back(random() & 0xFFFFFF);
        for (const std::uint32_t rgb : texts) {
            const Rgb text = Unpacked(rgb);
            double lowest = 22;
            double highest = 0;
            for (const Bgra& pixel : pixels) {
                lowest = std::min(lowest, ContrastRatio(text, OverWhite(pixel)));
                highest = std::max(highest, ContrastRatio(text, OverWhite(pixel)));
            }
            SCOPED_TRACE(testing::Message() << "round " << round << ", text " << HexText(text));
            EXPECT_EQ(histogram.PixelCount(), pixels.size());
            EXPECT_EQ(histogram.LowestRatio(text), lowest);
            EXPECT_EQ(histogram.HighestRatio(text), highest);
            for (const double ratio : ratios) {
                const auto reaching = std::count_if(pixels.begin(), pixels.end(), [&](Bgra p) {
                    return ContrastRatio(text, OverWhite(p)) >= ratio;
                });
                EXPECT_EQ(histogram.PixelsReaching(text, ratio), reaching) << "ratio " << ratio;
            }
        }
    }
}

}  // namespace
}  // namespace tintframe
