#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/row_advice.h"
#include "legibility/page_walk/text_run.h"

namespace tintframe {

// How a text reads over what lies behind it, judged in this order, so that
// exactly one holds:
// 1. kReadable: every pixel reaches 4.5:1, or 3:1 for large text;
// 2. kLargeTextOnly: body text that reaches 3:1 everywhere, not 4.5:1;
// 3. kUnreadable: under 3:1 against at least half of the pixels;
// 4. kPartly: under 3:1 against some pixels, fewer than half.
// kUnmeasured stands apart: the text lies over a background image or
// gradient of an element's own, which the report does not have.
// Declared from best to worst, the order rows sort by.
enum class Verdict { kReadable, kLargeTextOnly, kPartly, kUnreadable, kUnmeasured };

// From the pixels reaching 4.5:1 and 3:1 (never more of the first) and all;
// large text is judged at 3:1 as WCAG allows.
Verdict Judge(std::uint32_t pixelsAt45, std::uint32_t pixelsAt3, std::uint32_t pixelCount,
              bool large = false);

// One text colour over one backing at one size class, and how it reads.
struct LegibilityRow {
    TextRun run;
    std::size_t order = 0;  // the run's place among the page's runs
    // Over the image, of all its pixels; over an opaque colour the one
    // ratio, so lowest and highest agree and the shares are all or none.
    double lowestRatio = 1;
    double highestRatio = 1;
    std::uint32_t pixelsAt45 = 0;  // pixels against which the text reaches 4.5:1
    std::uint32_t pixelsAt3 = 0;   // and 3:1
    std::uint32_t pixelCount = 0;  // the image's pixels
    Verdict verdict = Verdict::kReadable;
    // What would make it read: set by AdviseRows for a measured row that
    // does not.
    std::optional<RowAdvice> advice;

    bool Measured() const { return verdict != Verdict::kUnmeasured; }
};

// One row per run, in the order given. Over the image every pixel counts;
// a translucent text or backing is blended into each pixel as the browser
// paints it.
std::vector<LegibilityRow> LegibilityRows(const LuminanceHistogram& image,
                                          std::span<const TextRun> runs);

// Gives every measured row that does not read its suggestions, from
// `advisor`, made over the image the rows were measured over.
void AdviseRows(RowAdvisor& advisor, std::span<LegibilityRow> rows);

// The report's columns, as the window and the copied text show them.
enum class ReportColumn {
    kColour,
    kLowestRatio,
    kHighestRatio,
    kShareAt45,
    kShareAt3,
    kVerdict,
    kBacking,
    kSize,
    kPlace,
    kSuggestedColour,
    kSuggestedBacking,
};
enum class SortDirection { kAscending, kDescending };

// Sorts by one column, keeping the order of rows that tie (so a sort on a
// second column keeps the first within it). Colours sort by their
// #RRGGBBAA value, shares by their exact fraction, verdicts from best to
// worst, backings as the image, translucent, opaque by colour, unmeasured,
// sizes body text first, places by line and column, suggestions with
// nothing to suggest first, then colours by value and backings by alpha,
// then those that find none. Unmeasured rows have no
// numbers: by a number column they come before every measured row.
void SortRows(std::vector<LegibilityRow>& rows, ReportColumn column, SortDirection direction);

}  // namespace tintframe
