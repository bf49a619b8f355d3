#include "legibility/measure/row_advice.h"

#include <gtest/gtest.h>

#include <vector>

#include "histogram_of.h"
#include "legibility/colour/blend.h"
#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

TextRun RunOf(Rgba colour, Backing backing = {}) {
    TextRun run;
    run.colour = colour;
    run.backing = backing;
    return run;
}

bool operator==(const ColourSuggestion& a, const ColourSuggestion& b) {
    return a.reach == b.reach && a.colour == b.colour;
}

// A photograph's worth of colours and a picture half dark, half light.
const std::vector<Rgb>& Photo() {
    static const std::vector<Rgb> pixels = PhotoColours(4000, 23);
    return pixels;
}

TEST(RowAdvice, OverTheImageTheAdvisorsOfTheImageAnswer) {
    const LuminanceHistogram image = HistogramOf(Photo());
    RowAdvisor advisor(image);
    const ColourAdvisor colours(image);
    const BackingAdvisor backings(image);
    for (const Rgba text : {Opaque({255, 0, 0}), Opaque({120, 120, 120}), Rgba{0, 0, 160, 200}}) {
        const std::optional<RowAdvice> advice = advisor.Advise(RunOf(text));
        ASSERT_TRUE(advice);
        EXPECT_TRUE(advice->colour == colours.Suggest(text.Channels()));
        EXPECT_TRUE(advice->backingApplies);
        EXPECT_EQ(advice->backing, backings.Suggest(text));
    }
}

TEST(RowAdvice, UnderATranslucentBackingTheColourReadsOverTheBlendedPixels) {
    const LuminanceHistogram image = HistogramOf(Photo());
    RowAdvisor advisor(image);
    const Rgba scrim{0, 0, 0, 150};
    // Every pixel with its count, the scrim laid over it.
    std::vector<Rgb> blended;
    for (const Rgb p : Photo()) blended.push_back(Over(scrim, p));
    const LuminanceHistogram behind = HistogramOf(blended);
    const ColourAdvisor model(behind);
    for (const Rgb text : {Rgb{255, 0, 0}, Rgb{90, 90, 90}, Rgb{200, 180, 40}}) {
        const std::optional<RowAdvice> advice =
            advisor.Advise(RunOf(Opaque(text), {Backing::Kind::kTranslucentOverImage, scrim}));
        ASSERT_TRUE(advice);
        EXPECT_TRUE(advice->colour == model.Suggest(text));
        if (advice->colour.reach == ColourSuggestion::Reach::kNormalText) {
            EXPECT_GE(behind.LowestRatio(advice->colour.colour), kNormalTextRatio);
        }
        // The backing takes the scrim's place: over the image's own pixels.
        EXPECT_TRUE(advice->backingApplies);
        EXPECT_EQ(advice->backing, BackingAdvisor(image).Suggest(Opaque(text)));
    }
}

TEST(RowAdvice, OverAnOpaqueColourOnlyAColourIsSuggested) {
    const LuminanceHistogram image = HistogramOf({kBlack, kWhite});
    RowAdvisor advisor(image);
    // Grey #777777 on white is 4.48:1; the nearest grey that reads is darker.
    const std::optional<RowAdvice> advice =
        advisor.Advise(RunOf(Opaque({119, 119, 119}), {Backing::Kind::kOpaque, Opaque(kWhite)}));
    ASSERT_TRUE(advice);
    EXPECT_EQ(advice->colour.reach, ColourSuggestion::Reach::kNormalText);
    EXPECT_GE(ContrastRatio(advice->colour.colour, kWhite), kNormalTextRatio);
    EXPECT_LE(advice->colour.colour.red, 119);
    EXPECT_FALSE(advice->backingApplies);
    EXPECT_EQ(advice->backing, std::nullopt);
}

TEST(RowAdvice, NothingForTextOverWhatIsNotMeasured) {
    const LuminanceHistogram image = HistogramOf({kBlack});
    RowAdvisor advisor(image);
    EXPECT_EQ(advisor.Advise(RunOf(Opaque(kBlack), {Backing::Kind::kUnmeasured, {}})),
              std::nullopt);
}

}  // namespace
}  // namespace tintframe
