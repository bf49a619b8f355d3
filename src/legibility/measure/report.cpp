#include "legibility/measure/report.h"

#include <algorithm>

#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

// Below zero, equal, above zero, as a before b in ascending order.
int Compare(const LegibilityRow& a, const LegibilityRow& b, ReportColumn column) {
    const auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    // a's share is below b's when a.part * b.whole < b.part * a.whole; both
    // products fit in 64 bits.
    const auto share = [&](std::uint32_t LegibilityRow::*part) {
        return order(std::uint64_t{a.*part} * b.pixelCount, std::uint64_t{b.*part} * a.pixelCount);
    };
    switch (column) {
        case ReportColumn::kColour: return order(Packed(a.colour), Packed(b.colour));
        case ReportColumn::kLowestRatio: return order(a.lowestRatio, b.lowestRatio);
        case ReportColumn::kHighestRatio: return order(a.highestRatio, b.highestRatio);
        case ReportColumn::kShareAt45: return share(&LegibilityRow::pixelsAt45);
        case ReportColumn::kShareAt3: return share(&LegibilityRow::pixelsAt3);
        case ReportColumn::kVerdict: return order(a.verdict, b.verdict);
    }
    return 0;
}

}  // namespace

Verdict Judge(std::uint32_t pixelsAt45, std::uint32_t pixelsAt3, std::uint32_t pixelCount) {
    if (pixelsAt45 == pixelCount) return Verdict::kReadable;
    if (pixelsAt3 == pixelCount) return Verdict::kLargeTextOnly;
    const std::uint64_t under3 = pixelCount - pixelsAt3;
    if (2 * under3 >= pixelCount) return Verdict::kUnreadable;
    return Verdict::kPartly;
}

std::vector<LegibilityRow> LegibilityRows(const LuminanceHistogram& image,
                                          std::span<const Rgb> colours) {
    std::vector<LegibilityRow> rows;
    rows.reserve(colours.size());
    for (const Rgb colour : colours) {
        LegibilityRow row;
        row.colour = colour;
        row.lowestRatio = image.LowestRatio(colour);
        row.highestRatio = image.HighestRatio(colour);
        row.pixelsAt45 = image.PixelsReaching(colour, kNormalTextRatio);
        row.pixelsAt3 = image.PixelsReaching(colour, kLargeTextRatio);
        row.pixelCount = image.PixelCount();
        row.verdict = Judge(row.pixelsAt45, row.pixelsAt3, row.pixelCount);
        rows.push_back(row);
    }
    return rows;
}

void SortRows(std::vector<LegibilityRow>& rows, ReportColumn column, SortDirection direction) {
    const int sign = direction == SortDirection::kAscending ? 1 : -1;
    std::stable_sort(rows.begin(), rows.end(), [&](const LegibilityRow& a, const LegibilityRow& b) {
        return sign * Compare(a, b, column) < 0;
    });
}

}  // namespace tintframe
