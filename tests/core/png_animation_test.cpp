#include "image/png_animation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "apng_cases.h"

namespace tintframe::testing {
namespace {

using image::PngRead;

image::ByteReader FromString(const std::string& bytes, std::size_t piece) {
    auto at = std::make_shared<std::size_t>(0);
    return [&bytes, at, piece](std::span<std::uint8_t> out) {
        const std::size_t n = std::min({out.size(), bytes.size() - *at, piece});
        std::memcpy(out.data(), bytes.data() + *at, n);
        *at += n;
        return n;
    };
}

struct Played {
    PngRead read = PngRead::kDamaged;
    std::vector<std::vector<std::uint32_t>> canvases;  // 0xAARRGGBB
};

// Counts the frames, then draws them, as the program does.
Played Play(const std::string& file, std::size_t piece = 1 << 20, int stopAfter = -1) {
    Played played;
    const image::PngFrames count = image::CountPngFrames(FromString(file, piece));
    if (count.read != PngRead::kDone) {
        played.read = count.read;
        return played;
    }
    image::PngAnimation animation(
        [](const image::PngHeader&) { return true; },
        [&](std::uint32_t index, const image::AnimationCanvas& canvas) {
            EXPECT_EQ(index, played.canvases.size());
            std::vector<std::uint32_t> argb;
            const auto pixels = canvas.Pixels();
            for (std::size_t i = 0; i < pixels.size(); i += 4) {
                argb.push_back(std::uint32_t{pixels[i + 3]} << 24 |
                               std::uint32_t{pixels[i + 2]} << 16 |
                               std::uint32_t{pixels[i + 1]} << 8 | pixels[i]);
            }
            played.canvases.push_back(argb);
            return stopAfter < 0 || played.canvases.size() < static_cast<std::size_t>(stopAfter);
        });
    played.read = image::ReadPngRows(FromString(file, piece), animation, count.frames);
    EXPECT_TRUE(played.read != PngRead::kDone || played.canvases.size() == count.frames);
    return played;
}

// Within a step of Chromium's pixel as it shows: alpha, and each colour
// times its alpha.
bool Near(std::uint32_t ours, std::uint32_t chromium) {
    const int alphaOurs = static_cast<int>(ours >> 24);
    const int alphaChromium = static_cast<int>(chromium >> 24);
    if (std::abs(alphaOurs - alphaChromium) > 1) return false;
    for (const int shift : {0, 8, 16}) {
        const double a = (ours >> shift & 0xFF) * alphaOurs / 255.0;
        const double b = (chromium >> shift & 0xFF) * alphaChromium / 255.0;
        if (std::abs(a - b) > 1.0) return false;
    }
    return true;
}

class ApngShown : public ::testing::TestWithParam<ApngCase> {};

TEST_P(ApngShown, FramesAsChromiumShowsThem) {
    const ApngCase& c = GetParam();
    const std::string file = ApngFile(c.apng);
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{3}}) {
        const Played played = Play(file, piece);
        ASSERT_EQ(played.read, PngRead::kDone) << c.name;
        ASSERT_EQ(played.canvases.size(), c.shown.size()) << c.name;
        for (std::size_t f = 0; f < c.shown.size(); ++f) {
            ASSERT_EQ(played.canvases[f].size(), c.shown[f].size());
            for (std::size_t i = 0; i < c.shown[f].size(); ++i) {
                EXPECT_TRUE(Near(played.canvases[f][i], c.shown[f][i]))
                    << c.name << ", frame " << f << ", pixel " << i << ": " << std::hex
                    << played.canvases[f][i] << ", Chromium " << c.shown[f][i];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ApngShown, ::testing::ValuesIn(ApngCases()));

TEST(PngAnimation, AStillPngIsOneFrameCountedWithoutItsPixels) {
    PngPicture still = RgbaPicture(2, 1, {0xFFFF0000, 0xFF00FF00});
    std::string file = PngFile(still);
    const image::PngFrames count = image::CountPngFrames(FromString(file, 1 << 20));
    EXPECT_EQ(count.read, PngRead::kDone);
    EXPECT_FALSE(count.animated);
    EXPECT_EQ(count.frames, 1u);
    // Its pixels are not read: damage there is found when they are.
    const std::size_t data = file.find("IDAT") + 4;
    file[data] = 0;
    EXPECT_EQ(image::CountPngFrames(FromString(file, 1 << 20)).frames, 1u);
    EXPECT_EQ(image::CountPngFrames(FromString("GIF89a", 1 << 20)).read, PngRead::kNotPng);
}

TEST(PngAnimation, AFrameCountOfNoneIsAStillImage) {
    PngPicture still = RgbaPicture(2, 1, {0xFFFF0000, 0xFF00FF00});
    still.extraChunks.push_back(png::Chunk("acTL", std::string(8, '\0')));
    const std::string file = PngFile(still);
    const image::PngFrames count = image::CountPngFrames(FromString(file, 1 << 20));
    EXPECT_FALSE(count.animated);
    EXPECT_EQ(count.frames, 1u);
}

TEST(PngAnimation, NoFrameToShowIsDamaged) {
    Apng apng = Animation(2, 2,
                          {At(0, 0, 0, 0, RgbaPicture(2, 2, {0xFFFF0000, 0, 0, 0})),
                           At(0, 0, 0, 0, RgbaPicture(1, 1, {0xFF00FF00}))});
    // The first frame, the default image, spoilt.
    apng.frames.pop_back();
    apng.lastDataSpoilt = true;
    EXPECT_EQ(Play(ApngFile(apng)).read, PngRead::kDamaged);
    // A default image the animation leaves out, and its only frame beyond the canvas.
    Apng outside = Animation(2, 2, {At(1, 0, 0, 0, RgbaPicture(2, 2, {0, 0, 0, 0}))});
    outside.defaultInAnimation = false;
    outside.base.samples = RgbaPicture(2, 2, {0, 0, 0, 0}).samples;
    EXPECT_EQ(Play(ApngFile(outside)).read, PngRead::kDamaged);
    // A first frame, the default image, that is not the whole canvas.
    Apng small = Animation(2, 2, {At(0, 0, 0, 0, RgbaPicture(1, 1, {0}))});
    EXPECT_EQ(Play(ApngFile(small)).read, PngRead::kDamaged);
}

TEST(PngAnimation, StopsWhenTheSinkSaysSo) {
    const std::vector<ApngCase> cases = ApngCases();
    const Played played = Play(ApngFile(cases.front().apng), 1 << 20, 2);
    EXPECT_EQ(played.read, PngRead::kStopped);
    EXPECT_EQ(played.canvases.size(), 2u);
}

TEST(PngAnimation, CountingStopsWhenAskedTo) {
    const std::vector<ApngCase> cases = ApngCases();
    const std::string file = ApngFile(cases.front().apng);
    int asked = 0;
    const image::PngFrames count = image::CountPngFrames(FromString(file, 1 << 20), [&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(count.read, PngRead::kStopped);
    EXPECT_EQ(asked, 1);
}

TEST(PngAnimation, ReadsNoMoreFramesThanAsked) {
    const std::vector<ApngCase> cases = ApngCases();
    const std::string file = ApngFile(cases.front().apng);
    int frames = 0;
    image::PngAnimation animation([](const image::PngHeader&) { return true; },
                                  [&](std::uint32_t, const image::AnimationCanvas&) {
                                      ++frames;
                                      return true;
                                  });
    EXPECT_EQ(image::ReadPngRows(FromString(file, 1 << 20), animation, 2), PngRead::kDone);
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace tintframe::testing
