#include "legibility/measure/laid_out_rows.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

#include "legibility/measure/row_advice.h"
#include "legibility/measure/text_coverage.h"

namespace tintframe {

namespace {

// The printable ASCII of the browser's copy of a text (UTF-8), as
// PlacedText::check holds the program's.
std::string CheckOf(std::string_view text) {
    std::string check;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F) check += c;
    }
    return check;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Whether the browser's node is the program's text. Both checks are of the
// text's first characters, counted a little differently, so one may stop
// short of the other; a character the code page cannot hold stays a
// reference in the program's copy, which the browser's lacks.
bool SameText(const PlacedText& placed, const LaidOutText& laidOut) {
    const std::string theirs = CheckOf(laidOut.text);
    const std::string_view ours = placed.Check();
    if (ours.find('&') != std::string_view::npos) return true;
    return StartsWith(theirs, ours) || StartsWith(ours, theirs);
}

const LaidOutText* Find(const PageLayout& layout, std::uint32_t node) {
    const auto it = std::lower_bound(
        layout.texts.begin(), layout.texts.end(), node,
        [](const LaidOutText& text, std::uint32_t index) { return text.index < index; });
    return it != layout.texts.end() && it->index == node ? &*it : nullptr;
}

std::string SizeText(double width, double height) {
    const auto number = [](double value) {
        return std::to_string(static_cast<long long>(std::llround(value)));
    };
    return number(width) + " × " + number(height);
}

// Why the layout's background is not the image counted, or nothing.
std::optional<std::string> Mismatch(const PageLayout& layout, const DecodedImage& image) {
    if (!layout.background) return "ブラウザのページに背景画像がありません";
    const CanvasBackground& background = *layout.background;
    const auto width = static_cast<double>(image.width);
    const auto height = static_cast<double>(image.height);
    if (std::abs(background.imageWidth - width) > 0.5 ||
        std::abs(background.imageHeight - height) > 0.5) {
        return "ブラウザの背景画像 (" + SizeText(background.imageWidth, background.imageHeight) +
               ") が数えた画像 (" + SizeText(width, height) + ") と違います";
    }
    if (image.bgra.size() < image.width * image.height * 4) return "画像の画素がありません";
    return std::nullopt;
}

bool OverImage(const TextRun& run) {
    return run.backing.kind == Backing::Kind::kImage ||
           run.backing.kind == Backing::Kind::kTranslucentOverImage;
}

}  // namespace

LaidOutRows MeasureLaidOut(const PageColours& page, const PageLayout& layout,
                           const DecodedImage& image, const LuminanceHistogram& whole,
                           Rgb background, std::stop_token stop) {
    LaidOutRows result;
    result.rows = LegibilityRows(whole, page.runs);
    result.boxes.resize(page.runs.size());
    result.nodes.resize(page.runs.size());
    const auto adviseWhole = [&] {
        RowAdvisor advisor(whole);
        AdviseRows(advisor, result.rows);
    };

    if (const std::optional<std::string> why = Mismatch(layout, image)) {
        result.refusal = *why;
        adviseWhole();
        return result;
    }
    const CanvasBackground& canvas = *layout.background;
    const CssRect viewport{0, 0, layout.viewportWidth, layout.viewportHeight};
    const bool fixed = canvas.attachment == Attachment::kFixed;
    auto made = CanvasBackgroundMap::Make(canvas, fixed ? viewport : canvas.area, image.width,
                                          image.height);
    if (auto* why = std::get_if<std::string>(&made)) {
        result.refusal = std::move(*why);
        adviseWhole();
        return result;
    }
    const CanvasBackgroundMap& map = result.map.emplace(std::get<CanvasBackgroundMap>(made));

    // Each run's boxes from its texts; a run with a text the browser's tree
    // does not hold as the program's is measured over the whole image.
    std::vector<bool> changed(page.runs.size(), false);
    for (const PlacedText& placed : page.placed) {
        if (placed.run >= page.runs.size()) continue;
        const LaidOutText* laidOut = Find(layout, placed.node);
        if (laidOut == nullptr) continue;  // the browser drew none of it
        const bool element = placed.box == PlacedText::Box::kElement;
        if (laidOut->generated != element || (!element && !SameText(placed, *laidOut)) ||
            laidOut->boxes.empty()) {
            ++result.changedTexts;
            changed[placed.run] = true;
            continue;
        }
        std::vector<CssRect>& boxes = result.boxes[placed.run];
        if (placed.box == PlacedText::Box::kFirstBox) {
            boxes.push_back(laidOut->boxes.front());
        } else {
            boxes.insert(boxes.end(), laidOut->boxes.begin(), laidOut->boxes.end());
        }
        if (element) ++result.elementBoxTexts;
        std::vector<std::uint32_t>& nodes = result.nodes[placed.run];
        if (nodes.empty() || nodes.back() != placed.node) nodes.push_back(placed.node);
    }

    const CssRect document{0, 0, layout.documentWidth, layout.documentHeight};
    std::optional<RowAdvisor> wholeAdvisor;
    for (std::size_t r = 0; r < page.runs.size(); ++r) {
        if (stop.stop_requested()) {
            LaidOutRows stopped;
            stopped.stopped = true;
            return stopped;
        }
        const TextRun& run = page.runs[r];
        LegibilityRow& row = result.rows[r];
        bool measured = false;
        if (OverImage(run) && !changed[r] && !result.boxes[r].empty()) {
            // A fixed image stays put while the text scrolls over it: any
            // part the viewport shows may lie behind the text.
            const std::span<const CssRect> under =
                fixed ? std::span<const CssRect>(&viewport, 1) : result.boxes[r];
            try {
                const TextCoverage coverage = CoverageOf(under, layout.pixelRatio, map, document);
                LuminanceHistogram::Builder builder(background);
                AddCoveredPixels(builder, coverage, 0, image.height, image.bgra, image.width,
                                 image.width * 4);
                if (coverage.uncovered > 0) builder.AddOpaque(background, coverage.uncovered);
                if (builder.PixelCount() > 0) {
                    const LuminanceHistogram behind = builder.Finish();
                    row = LegibilityRows(behind, std::span<const TextRun>(&run, 1)).front();
                    row.order = r;
                    if (row.verdict != Verdict::kReadable) {
                        RowAdvisor advisor(behind);
                        row.advice = advisor.Advise(run);
                    }
                    measured = true;
                }
            } catch (const std::invalid_argument&) {
                // More pixels than a text covers: the whole image stands.
            }
        }
        if (measured) continue;
        if (OverImage(run)) ++result.wholeImageRows;
        result.boxes[r].clear();
        result.nodes[r].clear();
        if (row.Measured() && row.verdict != Verdict::kReadable) {
            if (!wholeAdvisor) wholeAdvisor.emplace(whole);
            row.advice = wholeAdvisor->Advise(run);
        }
    }
    return result;
}

}  // namespace tintframe
