// The rows measured where the browser laid the texts out: a heading over
// the dark half of an image reads, over the light half it does not, and a
// layout that cannot be trusted leaves the whole image's rows.
#include "legibility/measure/laid_out_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

constexpr std::size_t kSide = 100;

// Light above, dark below: 100 x 100, the edge at row 50.
DecodedImage HalfDark() {
    DecodedImage image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4)};
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            const std::uint8_t v = y < 50 ? 255 : 0;
            std::uint8_t* p = &image.bgra[(y * kSide + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return image;
}

LuminanceHistogram WholeOf(const DecodedImage& image) {
    return LuminanceHistogram::FromBgra(image.bgra, image.width, image.height, image.width * 4);
}

// A white heading and a black paragraph, both straight over the image.
PageColours Page(const std::string& editor = "<h1 style=\"color: #FFF\">Hi</h1><p>para</p>") {
    return ReadPageColours(editor, ShiftJisCodePage(), SystemAnsiEncoder(), {},
                           TextPlaces::kRecord);
}

PageLayout LayoutOver(double headingTop, double paragraphTop) {
    PageLayout layout;
    layout.viewportWidth = 200;
    layout.viewportHeight = 150;
    layout.documentWidth = 200;
    layout.documentHeight = 150;
    CanvasBackground canvas;
    canvas.imageWidth = kSide;
    canvas.imageHeight = kSide;
    canvas.area = {0, 0, 200, 150};
    layout.background = canvas;
    // html 0, head 1, body 2, the body's first line break 3, h1 4, its text 5, p 6, its text 7.
    layout.texts.push_back(
        {5, "Hi", {255, 255, 255, 255}, true, false, {}, {{8, headingTop, 30, 20}}});
    layout.texts.push_back(
        {7, "para", {0, 0, 0, 255}, false, false, {}, {{8, paragraphTop, 40, 10}}});
    return layout;
}

const LegibilityRow& RowOf(const LaidOutRows& rows, Rgba colour) {
    for (const LegibilityRow& row : rows.rows) {
        if (row.run.colour == colour) return row;
    }
    throw std::logic_error("no row of that colour");
}
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

TEST(LaidOutRowsTest, TextsAreNumberedAsABrowsersTreeWalkerCountsElementsAndText) {
    const PageColours page = Page();
    ASSERT_EQ(page.placed.size(), 2u);
    EXPECT_EQ(page.placed[0].node, 5u);
    EXPECT_EQ(page.placed[0].Check(), "Hi");
    EXPECT_EQ(page.placed[1].node, 7u);
    // A template's contents are not in the browser's tree: they shift nothing.
    const PageColours templated = Page("<template><p>x</p><p>y</p></template><p>z</p>");
    ASSERT_EQ(templated.placed.size(), 1u);
    EXPECT_EQ(templated.placed[0].node, 6u);  // template 4, p 5, its text 6
}

TEST(LaidOutRowsTest, EachRowCountsOnlyThePixelsBehindItsText) {
    const DecodedImage image = HalfDark();
    const LuminanceHistogram whole = WholeOf(image);
    const PageColours page = Page();
    // Without a layout both colours fail against half the image.
    for (const LegibilityRow& row : LegibilityRows(whole, page.runs)) {
        EXPECT_NE(row.verdict, Verdict::kReadable);
    }
    struct Case {
        double headingTop, paragraphTop;
        Verdict heading, paragraph;
        std::uint32_t headingPixels;
    };
    const Case cases[] = {
        {60, 10, Verdict::kReadable, Verdict::kReadable, 600},      // each over its contrast
        {10, 60, Verdict::kUnreadable, Verdict::kUnreadable, 600},  // swapped
        {45, 10, Verdict::kPartly, Verdict::kReadable, 600},        // a quarter over the light
        // Past the image's foot it tiles again: light from row 100.
        {95, 10, Verdict::kUnreadable, Verdict::kReadable, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headingTop);
        const LaidOutRows rows = MeasureLaidOut(page, LayoutOver(c.headingTop, c.paragraphTop),
                                                image, whole, {255, 255, 255});
        EXPECT_TRUE(rows.refusal.empty()) << rows.refusal;
        EXPECT_EQ(rows.wholeImageRows, 0u);
        EXPECT_EQ(RowOf(rows, kWhite).verdict, c.heading);
        EXPECT_EQ(RowOf(rows, kWhite).pixelCount, c.headingPixels);
        EXPECT_EQ(RowOf(rows, kBlack).verdict, c.paragraph);
        EXPECT_EQ(RowOf(rows, kBlack).pixelCount, 400u);
        // A row that fails is told what would make it read, over its own pixels.
        if (c.heading != Verdict::kReadable) {
            EXPECT_TRUE(RowOf(rows, kWhite).advice);
        }
        ASSERT_EQ(rows.boxes.size(), rows.rows.size());
    }
}

TEST(LaidOutRowsTest, DevicePixelsCountAtTheirRatioAndPastANoRepeatTileThePageColourShows) {
    const DecodedImage image = HalfDark();
    const LuminanceHistogram whole = WholeOf(image);
    PageLayout layout = LayoutOver(60, 10);
    layout.pixelRatio = 2;
    LaidOutRows rows = MeasureLaidOut(Page(), layout, image, whole, {255, 255, 255});
    EXPECT_EQ(RowOf(rows, kWhite).pixelCount, 2400u);
    EXPECT_EQ(RowOf(rows, kWhite).verdict, Verdict::kReadable);

    // No repeat: the heading at row 110 lies over the page's own white.
    layout = LayoutOver(110, 10);
    layout.background->repeatY = RepeatKind::kNoRepeat;
    rows = MeasureLaidOut(Page(), layout, image, whole, {255, 255, 255});
    EXPECT_EQ(RowOf(rows, kWhite).verdict, Verdict::kUnreadable);
    EXPECT_EQ(RowOf(rows, kWhite).lowestRatio, 1.0);
}

TEST(LaidOutRowsTest, AFixedImageCountsWhatTheViewportShowsWhereverTheTextIs) {
    const DecodedImage image = HalfDark();
    const LuminanceHistogram whole = WholeOf(image);
    PageLayout layout = LayoutOver(60, 10);
    layout.background->attachment = Attachment::kFixed;
    layout.viewportWidth = 100;
    layout.viewportHeight = 100;
    const LaidOutRows rows = MeasureLaidOut(Page(), layout, image, whole, {255, 255, 255});
    EXPECT_EQ(RowOf(rows, kWhite).pixelCount, 10000u);
    EXPECT_EQ(RowOf(rows, kWhite).verdict, Verdict::kUnreadable);
}

TEST(LaidOutRowsTest, ALayoutThatCannotBeTrustedLeavesTheWholeImagesRows) {
    const DecodedImage image = HalfDark();
    const LuminanceHistogram whole = WholeOf(image);
    const PageColours page = Page();
    const std::vector<LegibilityRow> wholeRows = LegibilityRows(whole, page.runs);
    struct Case {
        const char* what;
        void (*change)(PageLayout&);
        bool refused;
        std::size_t changed;
    };
    const Case cases[] = {
        {"another image", [](PageLayout& l) { l.background->imageWidth = 99; }, true, 0},
        {"no image", [](PageLayout& l) { l.background.reset(); }, true, 0},
        {"spaced tiles", [](PageLayout& l) { l.background->repeatX = RepeatKind::kSpace; }, true,
         0},
        {"a script changed the text", [](PageLayout& l) { l.texts[0].text = "Bye"; }, false, 1},
        {"an element where a text was", [](PageLayout& l) { l.texts[0].generated = true; }, false,
         1},
        {"drawn nowhere", [](PageLayout& l) { l.texts.erase(l.texts.begin()); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageLayout layout = LayoutOver(60, 10);
        c.change(layout);
        const LaidOutRows rows = MeasureLaidOut(page, layout, image, whole, {255, 255, 255});
        EXPECT_EQ(!rows.refusal.empty(), c.refused) << rows.refusal;
        EXPECT_EQ(rows.changedTexts, c.changed);
        const LegibilityRow& heading = RowOf(rows, kWhite);
        EXPECT_EQ(heading.pixelCount, whole.PixelCount());
        EXPECT_EQ(heading.verdict, wholeRows[0].verdict);
        EXPECT_TRUE(rows.boxes[0].empty());
        EXPECT_EQ(rows.wholeImageRows, c.refused ? 0u : 1u);
    }
}

TEST(LaidOutRowsTest, ALinksTwoStatesShareItsBoxesAndGeneratedTextTakesItsElements) {
    const DecodedImage image = HalfDark();
    const LuminanceHistogram whole = WholeOf(image);
    // The link's text is drawn twice (unvisited blue, visited purple); the
    // list item's marker is drawn with the item's box.
    const PageColours page = Page("<a href=\"x\">go</a><ul><li style=\"color: #FFF\">i</li></ul>");
    PageLayout layout = LayoutOver(60, 10);
    // a 4, "go" 5, ul 6, li 7, "i" 8
    layout.texts = {{5, "go", {0, 0, 238, 255}, false, false, {}, {{8, 10, 20, 10}}},
                    {7, "", {255, 255, 255, 255}, false, true, {}, {{40, 60, 50, 20}}},
                    {8, "i", {255, 255, 255, 255}, false, false, {}, {{48, 60, 5, 20}}}};
    const LaidOutRows rows = MeasureLaidOut(page, layout, image, whole, {255, 255, 255});
    EXPECT_EQ(rows.changedTexts, 0u);
    EXPECT_EQ(rows.wholeImageRows, 0u);
    EXPECT_EQ(rows.elementBoxTexts, 1u);
    std::size_t linkRows = 0;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        if (rows.nodes[r] == std::vector<std::uint32_t>{5}) {
            ++linkRows;
            EXPECT_EQ(rows.rows[r].pixelCount, 200u);
        }
    }
    EXPECT_EQ(linkRows, 2u);
    // The marker's box and the text's overlap: their pixels count once.
    EXPECT_EQ(RowOf(rows, kWhite).pixelCount, 1000u);
    EXPECT_EQ(RowOf(rows, kWhite).verdict, Verdict::kReadable);
}

TEST(LaidOutRowsTest, AStoppedMeasurementGivesNothing) {
    const DecodedImage image = HalfDark();
    std::stop_source stop;
    stop.request_stop();
    const LaidOutRows rows = MeasureLaidOut(Page(), LayoutOver(60, 10), image, WholeOf(image),
                                            {255, 255, 255}, stop.get_token());
    EXPECT_TRUE(rows.stopped);
    EXPECT_TRUE(rows.rows.empty());
}

}  // namespace
}  // namespace tintframe
