#include "legibility/measure/failure_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "histogram_of.h"
#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

struct Picture {
    std::size_t width;
    std::size_t height;
    std::vector<Rgb> pixels;  // row after row
};

LuminancePlane PlaneOf(const Picture& picture) {
    LuminancePlane plane{picture.width, picture.height, {}};
    for (const Rgb p : picture.pixels) plane.keys.push_back(KeyOf(p));
    return plane;
}

// The left half black, the right half white.
Picture HalfAndHalf(std::size_t width, std::size_t height) {
    Picture picture{width, height, {}};
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x)
            picture.pixels.push_back(x < width / 2 ? kBlack : kWhite);
    }
    return picture;
}

// The map as text, a character a shown pixel: "." reads, "-" under 4.5:1,
// "#" under 3:1.
std::string Drawn(const std::vector<PixelReading>& map, std::size_t width) {
    std::string text;
    for (std::size_t i = 0; i < map.size(); ++i) {
        text += map[i] == PixelReading::kReads ? '.' : map[i] == PixelReading::kUnder45 ? '-' : '#';
        if ((i + 1) % width == 0) text += '\n';
    }
    return text;
}

std::string MapOf(const Picture& picture, Rgba text, std::size_t width, std::size_t height,
                  std::optional<Rgba> backing = std::nullopt) {
    const ReadingByKey reading(text, HistogramOf(picture.pixels), backing);
    return Drawn(FailureMap(PlaneOf(picture), reading, width, height), width);
}

TEST(FailureMap, MarksTheHalfTheColourFailsOverAtEveryScale) {
    const Picture picture = HalfAndHalf(64, 32);
    // White text fails over the white half, reads over the black.
    EXPECT_EQ(MapOf(picture, Opaque(kWhite), 8, 2), "....####\n....####\n");
    EXPECT_EQ(MapOf(picture, Opaque(kWhite), 4, 4), "..##\n..##\n..##\n..##\n");
    // Larger than the image: every shown pixel covers one image pixel or two.
    const std::string big = MapOf(HalfAndHalf(4, 2), Opaque(kWhite), 8, 4);
    EXPECT_EQ(big, "....####\n....####\n....####\n....####\n");
}

TEST(FailureMap, UnderFourAndAHalfIsMarkedApartFromUnderThree) {
    // Red (#FF0000) over white is 3.99:1, over black 5.25:1.
    EXPECT_EQ(MapOf(HalfAndHalf(8, 2), Opaque({255, 0, 0}), 4, 1), "..--\n");
    // Navy over black is 1.31:1, over white 14.7:1.
    EXPECT_EQ(MapOf(HalfAndHalf(8, 2), Opaque({0, 0, 128}), 4, 1), "##..\n");
}

TEST(FailureMap, OneFailingPixelOfALargeImageStillShows) {
    Picture picture{1000, 800, std::vector<Rgb>(1000 * 800, kBlack)};
    picture.pixels[437 * 1000 + 613] = kWhite;
    const ReadingByKey reading(Opaque(kWhite), HistogramOf(picture.pixels), std::nullopt);
    const std::vector<PixelReading> map = FailureMap(PlaneOf(picture), reading, 100, 80);
    std::size_t marked = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] == PixelReading::kReads) continue;
        ++marked;
        EXPECT_EQ(i, std::size_t{43} * 100 + 61);
    }
    EXPECT_EQ(marked, 1u);
}

TEST(FailureMap, ATranslucentBackingIsMeasuredBlendedOverEachPixel) {
    // White text over white fails, but a black backing at half strength
    // darkens the white half enough.
    const Picture picture = HalfAndHalf(8, 2);
    EXPECT_EQ(MapOf(picture, Opaque(kWhite), 4, 1, Rgba{0, 0, 0, 200}), "....\n");
    EXPECT_EQ(MapOf(picture, Opaque(kWhite), 4, 1, Rgba{0, 0, 0, 40}), "..##\n");
}

TEST(FailureMap, KeysFollowLuminance) {
    EXPECT_EQ(KeyOf(kBlack), 0);
    EXPECT_EQ(KeyOf(kWhite), 65535);
    EXPECT_LT(KeyOf({118, 118, 118}), KeyOf({119, 119, 119}));
}

}  // namespace
}  // namespace tintframe
