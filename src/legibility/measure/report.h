#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// How a text colour reads over the whole image, judged in this order, so
// that exactly one holds:
// 1. kReadable: every pixel reaches 4.5:1;
// 2. kLargeTextOnly: every pixel reaches 3:1 (some not 4.5:1);
// 3. kUnreadable: under 3:1 against at least half of the pixels;
// 4. kPartly: under 3:1 against some pixels, fewer than half.
// Declared from best to worst, the order rows sort by.
enum class Verdict { kReadable, kLargeTextOnly, kPartly, kUnreadable };

// From the pixels reaching 4.5:1 and 3:1 (never more of the first) and all.
Verdict Judge(std::uint32_t pixelsAt45, std::uint32_t pixelsAt3, std::uint32_t pixelCount);

struct LegibilityRow {
    Rgb colour;
    double lowestRatio = 1;
    double highestRatio = 1;
    std::uint32_t pixelsAt45 = 0;  // pixels against which the colour reaches 4.5:1
    std::uint32_t pixelsAt3 = 0;   // and 3:1
    std::uint32_t pixelCount = 0;  // the image's pixels
    Verdict verdict = Verdict::kReadable;
};

// One row per colour, in the order given.
std::vector<LegibilityRow> LegibilityRows(const LuminanceHistogram& image,
                                          std::span<const Rgb> colours);

// The report's columns, as the window and the copied text show them.
enum class ReportColumn { kColour, kLowestRatio, kHighestRatio, kShareAt45, kShareAt3, kVerdict };
enum class SortDirection { kAscending, kDescending };

// Sorts by one column, keeping the order of rows that tie (so a sort on a
// second column keeps the first within it). Colours sort by their #RRGGBB
// value, shares by their exact fraction, verdicts from best to worst.
void SortRows(std::vector<LegibilityRow>& rows, ReportColumn column, SortDirection direction);

}  // namespace tintframe
