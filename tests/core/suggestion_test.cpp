#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "histogram_of.h"
#include "legibility/colour/blend.h"
#include "legibility/colour/contrast.h"
#include "legibility/measure/backing_suggestion.h"
#include "legibility/measure/colour_suggestion.h"
#include "legibility/measure/hue_line.h"
#include "legibility/measure/outer_colours.h"

namespace tintframe {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

std::vector<Rgb> DistinctColours(const LuminanceHistogram& image) {
    std::vector<Rgb> colours;
    image.ForEachColour([&](Rgb colour, std::uint32_t) { colours.push_back(colour); });
    return colours;
}

// The brute-force models: every candidate against every colour of the image.
double LowestRatioOver(Rgb text, const std::vector<Rgb>& pixels) {
    double lowest = 21;
    for (const Rgb p : pixels) lowest = std::min(lowest, ContrastRatio(text, p));
    return lowest;
}

// The user's colour if it reads, else the nearest step that does, every
// step worked out afresh and judged against every colour.
ColourSuggestion ModelColour(Rgb text, const LuminanceHistogram& image) {
    const std::vector<Rgb> pixels = DistinctColours(image);
    const HueLine line(text);
    for (const auto& [ratio, reach] :
         {std::pair{kNormalTextRatio, ColourSuggestion::Reach::kNormalText},
          std::pair{kLargeTextRatio, ColourSuggestion::Reach::kLargeText}}) {
        if (LowestRatioOver(text, pixels) >= ratio) return {reach, text};
        std::optional<HueCandidate> best;
        for (int step = 0; step <= HueLine::kSteps; ++step) {
            HueLine::Walk fresh;
            const HueCandidate candidate = line.At(step, fresh);
            if (LowestRatioOver(candidate.colour, pixels) < ratio) continue;
            if (!best || candidate.distance < best->distance) best = candidate;
        }
        if (best) return {reach, best->colour};
    }
    return {};
}

std::optional<Rgba> ModelBacking(Rgba text, const LuminanceHistogram& image) {
    const std::vector<Rgb> pixels = DistinctColours(image);
    for (int alpha = 0; alpha <= 255; ++alpha) {
        for (const Rgb colour : {kBlack, kWhite}) {
            const Rgba backing{colour.red, colour.green, colour.blue,
                               static_cast<std::uint8_t>(alpha)};
            bool reads = true;
            for (const Rgb p : pixels) {
                const Rgb behind = Over(backing, p);
                const Rgb drawn = text.Opaque() ? text.Channels() : Over(text, behind);
                if (ContrastRatio(drawn, behind) < kNormalTextRatio) {
                    reads = false;
                    break;
                }
            }
            if (reads) return backing;
        }
    }
    return std::nullopt;
}

struct Scene {
    const char* name;
    std::vector<Rgb> pixels;
};

std::vector<Scene> Scenes() {
    return {
        {"black and white", {kBlack, kWhite}},
        {"one colour", {{40, 90, 160}}},
        {"dark photograph",
         [] {
             std::vector<Rgb> p = PhotoColours(3000, 7);
             for (Rgb& c : p)
                 c = {static_cast<std::uint8_t>(c.red / 3), static_cast<std::uint8_t>(c.green / 3),
                      static_cast<std::uint8_t>(c.blue / 3)};
             return p;
         }()},
        {"light photograph",
         [] {
             std::vector<Rgb> p = PhotoColours(3000, 11);
             for (Rgb& c : p)
                 c = {static_cast<std::uint8_t>(170 + c.red / 3),
                      static_cast<std::uint8_t>(170 + c.green / 3),
                      static_cast<std::uint8_t>(170 + c.blue / 3)};
             return p;
         }()},
        {"photograph from dark to light", PhotoColours(5000, 3)},
        {"mid greys", {{100, 100, 100}, {140, 140, 140}}},
    };
}

const std::vector<Rgb> kTextColours = {
    {128, 128, 128}, {255, 0, 0}, {0, 0, 128},    {255, 255, 0},   {0, 128, 0},
    {255, 255, 255}, {0, 0, 0},   {200, 120, 40}, {118, 118, 118}, {90, 200, 250},
};

TEST(ColourSuggestion, AgreesWithTryingEveryCandidateAgainstEveryColour) {
    for (const Scene& scene : Scenes()) {
        const LuminanceHistogram image = HistogramOf(scene.pixels);
        for (const Rgb text : kTextColours) {
            SCOPED_TRACE(std::string(scene.name) + " " + HexText(text));
            const ColourSuggestion got = ColourAdvisor(image).Suggest(text);
            const ColourSuggestion want = ModelColour(text, image);
            EXPECT_EQ(got.reach, want.reach);
            if (want.reach != ColourSuggestion::Reach::kNone) {
                EXPECT_EQ(HexText(got.colour), HexText(want.colour));
            }
        }
    }
}

// Grey text over a picture of only black and white: the darkest and the
// lightest pixel are all there is, and a grey between reads over both.
TEST(ColourSuggestion, MidToneOverBlackAndWhiteFindsTheGreyBetween) {
    const LuminanceHistogram image = HistogramOf({kBlack, kWhite});
    const ColourSuggestion got = ColourAdvisor(image).Suggest({128, 128, 128});
    ASSERT_EQ(got.reach, ColourSuggestion::Reach::kNormalText);
    EXPECT_GE(ContrastRatio(got.colour, kBlack), kNormalTextRatio);
    EXPECT_GE(ContrastRatio(got.colour, kWhite), kNormalTextRatio);
    EXPECT_EQ(got.colour.red, got.colour.green);
    EXPECT_EQ(got.colour.green, got.colour.blue);
}

// A mid-tone colour fails against the pixels nearest its own luminance,
// which a check of the darkest and lightest pixels alone never sees.
TEST(ColourSuggestion, MidTonePixelsBetweenTheExtremesCount) {
    const LuminanceHistogram image = HistogramOf({kBlack, {118, 118, 118}, kWhite});
    const ColourSuggestion got = ColourAdvisor(image).Suggest({118, 118, 118});
    EXPECT_NE(got.reach, ColourSuggestion::Reach::kNormalText);
}

TEST(ColourSuggestion, AColourThatReadsIsKept) {
    const LuminanceHistogram image = HistogramOf({{250, 250, 240}, {230, 240, 255}});
    const ColourSuggestion got = ColourAdvisor(image).Suggest({0, 0, 128});
    ASSERT_EQ(got.reach, ColourSuggestion::Reach::kNormalText);
    EXPECT_EQ(HexText(got.colour), "#000080");
}

TEST(ColourSuggestion, KeepsTheHue) {
    const LuminanceHistogram image = HistogramOf({{250, 250, 250}});
    const ColourSuggestion got = ColourAdvisor(image).Suggest({255, 120, 120});
    ASSERT_EQ(got.reach, ColourSuggestion::Reach::kNormalText);
    // Still a red: red well above green and blue, which stay together.
    EXPECT_GT(got.colour.red, got.colour.green + 60);
    EXPECT_LE(std::abs(got.colour.green - got.colour.blue), 8);
}

TEST(ColourSuggestion, NoneWhenThePictureSpansDarkToLight) {
    std::vector<Rgb> greys;
    for (int level = 0; level < 256; ++level) {
        greys.push_back({static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                         static_cast<std::uint8_t>(level)});
    }
    EXPECT_EQ(ColourAdvisor(HistogramOf(greys)).Suggest({255, 0, 0}).reach,
              ColourSuggestion::Reach::kNone);
}

TEST(ColourSuggestion, LargeTextOnlyWhenNoColourReachesFourAndAHalf) {
    // Black and a light grey 12:1 apart: a grey between them can stand 3:1
    // from both, never 4.5:1, and nothing reads beyond either.
    const std::vector<Rgb> pixels = {kBlack, {196, 196, 196}};
    const ColourSuggestion got = ColourAdvisor(HistogramOf(pixels)).Suggest(kWhite);
    ASSERT_EQ(got.reach, ColourSuggestion::Reach::kLargeText);
    EXPECT_GE(LowestRatioOver(got.colour, pixels), kLargeTextRatio);
}

TEST(BackingSuggestion, AgreesWithTryingEveryAlphaAgainstEveryColour) {
    std::vector<Rgba> texts;
    for (const Rgb text : kTextColours) texts.push_back(Opaque(text));
    texts.push_back({255, 255, 255, 180});  // translucent text
    texts.push_back({0, 0, 0, 128});
    for (const Scene& scene : Scenes()) {
        const LuminanceHistogram image = HistogramOf(scene.pixels);
        for (const Rgba text : texts) {
            SCOPED_TRACE(std::string(scene.name) + " " + HexText(text.Channels()) + " alpha " +
                         std::to_string(text.alpha));
            const std::optional<Rgba> got = BackingAdvisor(image).Suggest(text);
            const std::optional<Rgba> want = ModelBacking(text, image);
            ASSERT_EQ(got.has_value(), want.has_value());
            if (want) {
                EXPECT_EQ(BackingCss(*got), BackingCss(*want));
            }
        }
    }
}

TEST(BackingSuggestion, WhiteTextOverAPhotographGetsADarkScrim) {
    const LuminanceHistogram image = HistogramOf(PhotoColours(5000, 3));
    const std::optional<Rgba> got = BackingAdvisor(image).Suggest(Opaque(kWhite));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Channels(), kBlack);
    EXPECT_GT(got->alpha, 0);
    EXPECT_LT(got->alpha, 255);
    // One step less no longer reads over some pixel.
    const Rgba less{0, 0, 0, static_cast<std::uint8_t>(got->alpha - 1)};
    bool fails = false;
    image.ForEachColour([&](Rgb p, std::uint32_t) {
        fails = fails || ContrastRatio(kWhite, Over(less, p)) < kNormalTextRatio;
    });
    EXPECT_TRUE(fails);
}

TEST(BackingSuggestion, TextThatReadsNeedsNone) {
    const std::optional<Rgba> got = BackingAdvisor(HistogramOf({kWhite})).Suggest(Opaque(kBlack));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->alpha, 0);
}

TEST(BackingCss, TheAlphaWithTheFewestDecimalsThatGiveTheSameStep) {
    const struct {
        Rgba backing;
        const char* css;
    } cases[] = {
        {{0, 0, 0, 137}, "rgba(0,0,0,0.537)"},
        {{0, 0, 0, 128}, "rgba(0,0,0,0.5)"},
        {{255, 255, 255, 51}, "rgba(255,255,255,0.2)"},
        {{0, 0, 0, 1}, "rgba(0,0,0,0.004)"},
        {{0, 0, 0, 255}, "rgba(0,0,0,1)"},
        {{0, 0, 0, 0}, "rgba(0,0,0,0)"},
        {{0, 0, 0, 64}, "rgba(0,0,0,0.25)"},
    };
    for (const auto& c : cases) EXPECT_EQ(BackingCss(c.backing), c.css);
    // Every step written comes back as itself.
    for (int alpha = 0; alpha <= 255; ++alpha) {
        const std::string css = BackingCss({0, 0, 0, static_cast<std::uint8_t>(alpha)});
        const double written = std::stod(css.substr(css.rfind(',') + 1));
        EXPECT_EQ(std::lround(written * 255), alpha) << css;
    }
}

bool Dominates(Rgb a, Rgb b) {
    return a.red >= b.red && a.green >= b.green && a.blue >= b.blue;
}

TEST(OuterColours, EveryColourHasACornerAtOrAboveItAndNoCornerIsOutdone) {
    const LuminanceHistogram image = HistogramOf(PhotoColours(4000, 5));
    const std::vector<Rgb> colours = DistinctColours(image);
    const std::vector<Rgb> lightest = LightestCorners(image);
    const std::vector<Rgb> darkest = DarkestCorners(image);
    EXPECT_LT(lightest.size(), colours.size() / 4);
    for (const Rgb c : colours) {
        EXPECT_TRUE(
            std::any_of(lightest.begin(), lightest.end(), [&](Rgb k) { return Dominates(k, c); }));
        EXPECT_TRUE(
            std::any_of(darkest.begin(), darkest.end(), [&](Rgb k) { return Dominates(c, k); }));
    }
    for (const Rgb k : lightest) {
        for (const Rgb other : lightest) {
            if (!(k == other)) {
                EXPECT_FALSE(Dominates(other, k));
            }
        }
    }
}

}  // namespace
}  // namespace tintframe
