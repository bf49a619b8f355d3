#include "legibility/measure/report.h"

#include <algorithm>
#include <tuple>

#include "legibility/colour/blend.h"
#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

std::uint32_t PackedRgba(Rgba colour) {
    return Packed(colour.Channels()) << 8 | colour.alpha;
}

// The suggestions as their cells order them: nothing to suggest, then what
// is suggested, then none found.
std::tuple<int, std::uint64_t> SuggestedColourKey(const LegibilityRow& row) {
    if (!row.advice) return {0, 0};
    const ColourSuggestion& colour = row.advice->colour;
    if (colour.reach == ColourSuggestion::Reach::kNone) return {2, 0};
    return {1, std::uint64_t{Packed(colour.colour)} << 1 |
                   (colour.reach == ColourSuggestion::Reach::kLargeText ? 1u : 0u)};
}

std::tuple<int, std::uint64_t> SuggestedBackingKey(const LegibilityRow& row) {
    if (!row.advice || !row.advice->backingApplies) return {0, 0};
    if (!row.advice->backing) return {2, 0};
    return {1, std::uint64_t{row.advice->backing->alpha} << 32 | PackedRgba(*row.advice->backing)};
}

// Below zero, equal, above zero, as a before b in ascending order.
int Compare(const LegibilityRow& a, const LegibilityRow& b, ReportColumn column) {
    const auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    const auto numbers = [&](auto compare) {
        if (!a.Measured() || !b.Measured()) return order(a.Measured(), b.Measured());
        return compare();
    };
    // a's share is below b's when a.part * b.whole < b.part * a.whole; both
    // products fit in 64 bits.
    const auto share = [&](std::uint32_t LegibilityRow::*part) {
        return numbers([&] {
            return order(std::uint64_t{a.*part} * b.pixelCount,
                         std::uint64_t{b.*part} * a.pixelCount);
        });
    };
    const auto backing = [](const Backing& x) { return std::tuple(x.kind, PackedRgba(x.colour)); };
    switch (column) {
        case ReportColumn::kColour:
            return order(PackedRgba(a.run.colour), PackedRgba(b.run.colour));
        case ReportColumn::kLowestRatio:
            return numbers([&] { return order(a.lowestRatio, b.lowestRatio); });
        case ReportColumn::kHighestRatio:
            return numbers([&] { return order(a.highestRatio, b.highestRatio); });
        case ReportColumn::kShareAt45: return share(&LegibilityRow::pixelsAt45);
        case ReportColumn::kShareAt3: return share(&LegibilityRow::pixelsAt3);
        case ReportColumn::kVerdict: return order(a.verdict, b.verdict);
        case ReportColumn::kBacking: return order(backing(a.run.backing), backing(b.run.backing));
        case ReportColumn::kSize: return order(a.run.large, b.run.large);
        case ReportColumn::kPlace:
            return order(std::tuple(a.run.line, a.run.column),
                         std::tuple(b.run.line, b.run.column));
        case ReportColumn::kSuggestedColour:
            return order(SuggestedColourKey(a), SuggestedColourKey(b));
        case ReportColumn::kSuggestedBacking:
            return order(SuggestedBackingKey(a), SuggestedBackingKey(b));
    }
    return 0;
}

// The text against each pixel, one distinct colour at a time: a translucent
// colour cannot be ordered by luminance before it is laid over the pixel.
void MeasureBlended(const LuminanceHistogram& image, const TextRun& run, LegibilityRow& row) {
    const bool scrim = run.backing.kind == Backing::Kind::kTranslucentOverImage;
    row.lowestRatio = 21;
    row.highestRatio = 1;
    image.ForEachColour([&](Rgb pixel, std::uint32_t pixels) {
        const Rgb behind = scrim ? Over(run.backing.colour, pixel) : pixel;
        const Rgb drawn = run.colour.Opaque() ? run.colour.Channels() : Over(run.colour, behind);
        const double ratio = ContrastRatio(drawn, behind);
        row.lowestRatio = std::min(row.lowestRatio, ratio);
        row.highestRatio = std::max(row.highestRatio, ratio);
        if (ratio >= kNormalTextRatio) row.pixelsAt45 += pixels;
        if (ratio >= kLargeTextRatio) row.pixelsAt3 += pixels;
    });
}

LegibilityRow Measure(const LuminanceHistogram& image, const TextRun& run) {
    LegibilityRow row;
    row.run = run;
    row.pixelCount = image.PixelCount();
    switch (run.backing.kind) {
        case Backing::Kind::kUnmeasured: row.verdict = Verdict::kUnmeasured; return row;
        case Backing::Kind::kOpaque: {
            const Rgb behind = run.backing.colour.Channels();
            const double ratio = ContrastRatio(Over(run.colour, behind), behind);
            row.lowestRatio = row.highestRatio = ratio;
            row.pixelsAt45 = ratio >= kNormalTextRatio ? row.pixelCount : 0;
            row.pixelsAt3 = ratio >= kLargeTextRatio ? row.pixelCount : 0;
            break;
        }
        case Backing::Kind::kImage:
        case Backing::Kind::kTranslucentOverImage:
            if (run.colour.Opaque() && run.backing.kind == Backing::Kind::kImage) {
                const Rgb text = run.colour.Channels();
                row.lowestRatio = image.LowestRatio(text);
                row.highestRatio = image.HighestRatio(text);
                row.pixelsAt45 = image.PixelsReaching(text, kNormalTextRatio);
                row.pixelsAt3 = image.PixelsReaching(text, kLargeTextRatio);
            } else {
                MeasureBlended(image, run, row);
            }
            break;
    }
    row.verdict = Judge(row.pixelsAt45, row.pixelsAt3, row.pixelCount, run.large);
    return row;
}

}  // namespace

Verdict Judge(std::uint32_t pixelsAt45, std::uint32_t pixelsAt3, std::uint32_t pixelCount,
              bool large) {
    if ((large ? pixelsAt3 : pixelsAt45) == pixelCount) return Verdict::kReadable;
    if (pixelsAt3 == pixelCount) return Verdict::kLargeTextOnly;
    const std::uint64_t under3 = pixelCount - pixelsAt3;
    if (2 * under3 >= pixelCount) return Verdict::kUnreadable;
    return Verdict::kPartly;
}

std::vector<LegibilityRow> LegibilityRows(const LuminanceHistogram& image,
                                          std::span<const TextRun> runs) {
    std::vector<LegibilityRow> rows;
    rows.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        rows.push_back(Measure(image, runs[i]));
        rows.back().order = i;
    }
    return rows;
}

void AdviseRows(RowAdvisor& advisor, std::span<LegibilityRow> rows) {
    for (LegibilityRow& row : rows) {
        if (row.Measured() && row.verdict != Verdict::kReadable)
            row.advice = advisor.Advise(row.run);
    }
}

void SortRows(std::vector<LegibilityRow>& rows, ReportColumn column, SortDirection direction) {
    const int sign = direction == SortDirection::kAscending ? 1 : -1;
    std::stable_sort(rows.begin(), rows.end(), [&](const LegibilityRow& a, const LegibilityRow& b) {
        return sign * Compare(a, b, column) < 0;
    });
}

}  // namespace tintframe
