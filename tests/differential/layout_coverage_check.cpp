// The pixels behind each text, as the program counts them from the layout
// the served script sends, against Chromium's own screenshot of the page
// with its text made transparent.
//   layout_coverage_check write FOLDER [FRAGMENT...]
//       the image, the served pages, cases.txt; each FRAGMENT (a page's
//       editor text) becomes a page whose layout is only read
//   layout_coverage_check compare FOLDER
//       each page's layout-NAME.json (the script's POST) and shot-NAME.png
//
// For every text over the image itself (no backing of its own), the device
// pixels in its snapped boxes are counted from the image through the canvas
// background map, as the report counts them, and read from the screenshot:
// the two histograms must be the same. A ratio other than 1 is the
// display's own, not an emulated one (see chromium_layout_shots.mjs). Where the image is drawn
// scaled without image-rendering: pixelated, Chromium filters it and the map gives the nearest
// pixel: those pages are counted and shown, not required equal.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "image/png_rows.h"
#include "legibility/measure/canvas_background.h"
#include "legibility/measure/laid_out_rows.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/text_coverage.h"
#include "legibility/page_walk/page_colours.h"
#include "live/layout_message.h"
#include "live/served_page.h"
#include "png_maker.h"
#include "png_shot.h"
#include "test_page/default_body.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

constexpr std::uint32_t kImageWidth = 160;
constexpr std::uint32_t kImageHeight = 120;
constexpr Rgb kPage{255, 255, 255};  // the canvas's own colour
const std::string kPrefix = "0123456789abcdef0123456789abcdef";

// A photograph's worth of colours: bright at the top, dark below, a
// gradient across and noise, so that nearly every pixel is its own colour
// and a pixel taken from the wrong place shows.
std::vector<std::uint8_t> ImageBgra() {
    std::vector<std::uint8_t> bgra;
    std::uint32_t seed = 12345;
    const auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 41) - 20;
    };
    const auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    for (std::uint32_t y = 0; y < kImageHeight; ++y) {
        for (std::uint32_t x = 0; x < kImageWidth; ++x) {
            const int base = y < kImageHeight / 2 ? 200 : 40;
            const int across = static_cast<int>(x * 30 / kImageWidth);
            bgra.push_back(clamp(base - across + noise()));      // blue
            bgra.push_back(clamp(base + across / 2 + noise()));  // green
            bgra.push_back(clamp(base + across + noise()));      // red
            bgra.push_back(255);
        }
    }
    return bgra;
}

struct Page {
    std::string name;
    std::string editorText;  // Shift-JIS, as the editor holds it
    int width = 400;
    int height = 300;
    double ratio = 1;
    // Chromium filters the image here (scaled, not pixelated).
    bool filtered = false;
    // A framework's page: its layout is only read.
    bool readOnly = false;
    // Each text in a span of its own, painted red: where Chromium snaps a
    // box to device pixels, seen in its own background.
    bool snapping = false;
    // What the program's "marks" event sends the page (the report's failing
    // texts): the page must outline them and be laid out as without them.
    std::string marks = {};
};

// Spans at fractional places and sizes, each with a background the size of
// its text's box.
std::string SnappingSpans() {
    std::string text;
    for (int k = 0; k < 24; ++k) {
        char span[200];
        std::snprintf(span, sizeof span,
                      "<SPAN STYLE=\"background: #FF0000; margin-left: %gpx; vertical-align: "
                      "%gpx; font-size: %gpx\">w%d</SPAN> ",
                      0.125 * k, 0.0625 * (k % 9) + 0.5 * (k % 2), 11 + 0.35 * k, k);
        text += span;
        if (k % 6 == 5) text += "<BR>\r\n";
    }
    return text;
}

std::vector<Page> Pages() {
    // 見出し, 表のセル: Shift-JIS.
    const std::string heading = "\x8C\xA9\x8F\x6F\x82\xB5";
    const std::string cell = "\x95\x5C\x82\xCC\x83\x5A\x83\x8B";
    const std::string darkHeading = "<H1 STYLE=\"margin-top: 64px; color: #FFFFFF\">" + heading +
                                    " Heading</H1>\r\n<P>A line below it.</P>\r\n";
    const std::string pixelated = "<STYLE>body { image-rendering: pixelated }</STYLE>\r\n";
    return {
        {"default-body", DefaultEditorText(), 800, 600},
        {"dark-heading", darkHeading},
        {"table", "<TABLE BORDER=1 CELLPADDING=5><TR><TD>" + cell +
                      "</TD><TD>second cell</TD></TR>\r\n<TR><TD COLSPAN=2>a wider cell of text "
                      "<B>bold</B></TD></TR></TABLE>\r\n"},
        {"wrapping",
         "<P>A long paragraph that wraps over several lines of the narrow window, so that "
         "its text has a box for each line, some of them starting and ending part of the way "
         "across the image, and one of them crossing from one tile of it to the next.</P>\r\n",
         300, 400},
        {"centred",
         "<CENTER><FONT SIZE=5 COLOR=\"#FFFF00\">Centred text</FONT></CENTER>\r\n"
         "<P ALIGN=center>centred paragraph<BR>and its second line</P>\r\n" +
             SnappingSpans(),
         400, 300, 1, false, false, true},
        {"tiles",
         "<P STYLE=\"white-space: nowrap; font-size: 40px\">A line wider than the image, over "
         "several of its tiles</P>\r\n<P STYLE=\"margin-top: 260px\">far below, in a third "
         "row of tiles</P>\r\n",
         700, 300},
        {"position-no-repeat",
         "<STYLE>body { background-position: 37px -13px; background-repeat: no-repeat }</STYLE>\r\n"
         "<P>inside the one tile</P><P STYLE=\"margin-left: 150px\">half in, half out of "
         "it</P>\r\n<P STYLE=\"margin-top: 150px\">below it, on the page's colour</P>\r\n"},
        {"position-right-repeat-x",
         "<STYLE>body { background-position: right 7px bottom 30%; background-repeat: repeat-x "
         "}</STYLE>\r\n<P>text</P><P STYLE=\"margin-top: 100px\">more text lower down</P>\r\n"},
        {"size-pixelated",
         "<STYLE>body { background-size: 320px 240px; background-position: 10% 25px; "
         "image-rendering: pixelated }</STYLE>\r\n" +
             darkHeading},
        {"size-contain-pixelated",
         "<STYLE>body { background-size: contain; background-repeat: no-repeat; "
         "image-rendering: pixelated }</STYLE>\r\n" +
             darkHeading},
        {"translucent-backing",
         "<DIV STYLE=\"background: rgba(0, 0, 0, 0.5); padding: 8px\"><P>over a translucent "
         "backing</P></DIV>\r\n<P>over the image</P>\r\n<P STYLE=\"background: #FFFFFF\">over "
         "an opaque one</P>\r\n"},
        {"zoom-150-pixelated", pixelated + darkHeading + SnappingSpans(), 400, 300, 1.5, false,
         false, true},
        {"zoom-125-pixelated", pixelated + darkHeading + SnappingSpans(), 400, 300, 1.25, false,
         false, true},
        {"zoom-150-filtered", darkHeading, 400, 300, 1.5, true},
        {"marks", darkHeading, 400, 300, 1, false, false, false,
         R"([{"index": 8, "title": "\u8aad\u3081\u306a\u3044 1.9:1"}])"},
    };
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<Page> AllPages(const std::string& folder) {
    std::vector<Page> pages = Pages();
    std::ifstream list(folder + "/fragments.txt");
    for (std::string name; std::getline(list, name);) {
        Page page{name, ReadFile(folder + "/fragment-" + name), 1280, 720};
        page.readOnly = true;
        pages.push_back(page);
    }
    return pages;
}

int Write(const std::string& folder, int count, char** fragments) {
    testing::PngPicture picture;
    picture.width = kImageWidth;
    picture.height = kImageHeight;
    picture.colourType = 2;
    const std::vector<std::uint8_t> bgra = ImageBgra();
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        picture.samples.push_back({bgra[i + 2], bgra[i + 1], bgra[i]});
    bool written = WriteFile(folder + "/image.png", testing::PngFile(picture));
    std::ofstream names(folder + "/fragments.txt");
    for (int i = 0; i < count; ++i) {
        const std::string name = std::filesystem::path(fragments[i]).stem().string();
        names << name << "\n";
        written = WriteFile(folder + "/fragment-" + name, ReadFile(fragments[i])) && written;
    }
    names.close();
    std::ofstream cases(folder + "/cases.txt");
    const std::vector<Page> pages = AllPages(folder);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        // The page exactly as the program serves it, its script and all.
        const std::string served =
            live::ServedPageText("image.png", page.editorText, live::LiveScript(kPrefix, 100 + i));
        written = WriteFile(folder + "/" + page.name + ".htm", served) && written;
        if (!page.marks.empty())
            written = WriteFile(folder + "/marks-" + page.name + ".json", page.marks) && written;
        cases << page.name << " " << page.width << " " << page.height << " " << page.ratio
              << (page.readOnly ? " layout-only" : "") << "\n";
    }
    cases << "prefix " << kPrefix << "\n";
    return written && cases.flush() ? 0 : 1;
}

bool ReadShot(const std::string& path, Shot& shot) {
    const std::string data = ReadFile(path);
    std::size_t at = 0;
    const auto read = [&](std::span<std::uint8_t> buffer) {
        const std::size_t n = std::min(buffer.size(), data.size() - at);
        std::copy_n(data.data() + at, n, buffer.data());
        at += n;
        return n;
    };
    return image::ReadPngRows(read, shot) == image::PngRead::kDone;
}

// Colour -> pixels, from a histogram.
std::map<std::uint32_t, std::uint64_t> Counts(LuminanceHistogram::Builder& builder) {
    std::map<std::uint32_t, std::uint64_t> counts;
    if (builder.PixelCount() == 0) return counts;
    builder.Finish().ForEachColour(
        [&](Rgb colour, std::uint32_t pixels) { counts[Packed(colour)] += pixels; });
    return counts;
}

LuminanceHistogram HistogramOf(const std::map<std::uint32_t, std::uint64_t>& counts) {
    LuminanceHistogram::Builder builder(kPage);
    for (const auto& [colour, pixels] : counts) builder.AddOpaque(Unpacked(colour), pixels);
    return builder.Finish();
}

// Pixels in one histogram and not the other: half the counts' differences.
std::uint64_t Differing(const std::map<std::uint32_t, std::uint64_t>& a,
                        const std::map<std::uint32_t, std::uint64_t>& b) {
    std::uint64_t sum = 0;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            sum += i++->second;
        } else if (i == a.end() || j->first < i->first) {
            sum += j++->second;
        } else {
            sum += i->second > j->second ? i->second - j->second : j->second - i->second;
            ++i;
            ++j;
        }
    }
    return sum / 2;
}

// The screenshot's device pixels under `boxes`, each once, snapped as a
// layout rectangle is: edges to the nearest device pixel, halves up.
std::map<std::uint32_t, std::uint64_t> ShotCounts(const Shot& shot,
                                                  const std::vector<live::LayoutBox>& boxes,
                                                  double ratio) {
    const auto snap = [ratio](double edge) {
        return static_cast<std::int64_t>(std::floor(std::round(edge * ratio * 64) / 64 + 0.5));
    };
    std::vector<std::array<std::int64_t, 4>> device;
    for (const live::LayoutBox& box : boxes) {
        device.push_back({std::max<std::int64_t>(0, snap(box.x)),
                          std::max<std::int64_t>(0, snap(box.y)),
                          std::min<std::int64_t>(shot.width, snap(box.x + box.width)),
                          std::min<std::int64_t>(shot.height, snap(box.y + box.height))});
    }
    std::int64_t left = shot.width, top = shot.height, right = 0, bottom = 0;
    for (const auto& d : device) {
        left = std::min(left, d[0]);
        top = std::min(top, d[1]);
        right = std::max(right, d[2]);
        bottom = std::max(bottom, d[3]);
    }
    LuminanceHistogram::Builder builder(kPage);
    for (std::int64_t y = top; y < bottom; ++y) {
        for (std::int64_t x = left; x < right; ++x) {
            const bool inside = std::any_of(device.begin(), device.end(), [&](const auto& d) {
                return x >= d[0] && x < d[2] && y >= d[1] && y < d[3];
            });
            if (!inside) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * shot.width + x) * 4;
            builder.AddWeightedBgra(std::span(shot.bgra).subspan(at, 4), 1);
        }
    }
    return Counts(builder);
}

// The device pixels Chromium painted otherwise than a box with its edges
// rounded to the nearest device pixel, halves up (from the 64th of one it
// lays out in, which the page's floats only come near): red inside, no red
// outside. Only near the boxes of `texts` (spans whose one layer is their
// red background).
std::uint64_t SnappingMisses(const Shot& shot, const std::vector<const live::LayoutText*>& texts,
                             double ratio) {
    std::vector<std::array<double, 4>> device;
    for (const live::LayoutText* text : texts) {
        const live::LayoutBox& box = text->boxes.front();
        // Laid out in 64ths of a device pixel, given back as a float.
        const auto edge = [ratio](double css) {
            return std::floor(std::round(css * ratio * 64) / 64 + 0.5);
        };
        device.push_back(
            {edge(box.x), edge(box.y), edge(box.x + box.width), edge(box.y + box.height)});
    }
    std::uint64_t misses = 0;
    for (const auto& near : device) {
        const auto from = [](double v) { return static_cast<std::int64_t>(std::floor(v)) - 2; };
        for (std::int64_t y = std::max<std::int64_t>(0, from(near[1]));
             y < std::min<std::int64_t>(shot.height, from(near[3]) + 5); ++y) {
            for (std::int64_t x = std::max<std::int64_t>(0, from(near[0]));
                 x < std::min<std::int64_t>(shot.width, from(near[2]) + 5); ++x) {
                double covered = 0;
                for (const auto& d : device) {
                    const double w = std::min<double>(x + 1, d[2]) - std::max<double>(x, d[0]);
                    const double h = std::min<double>(y + 1, d[3]) - std::max<double>(y, d[1]);
                    if (w > 0 && h > 0) covered += w * h;
                }
                const std::uint8_t* p = &shot.bgra[(y * std::size_t{shot.width} + x) * 4];
                const bool red = p[2] == 255 && p[1] == 0 && p[0] == 0;
                const bool whole = covered > 1 - 1e-9;
                misses += red != whole;
            }
        }
    }
    return misses;
}

// The outline the page drew around `box`: colours no image pixel has
// (#FF00FF within white and black lines), only in the ring of 3 device
// pixels just outside the box's edges, on all four sides.
bool Outlined(const Shot& shot, const live::LayoutBox& box) {
    const auto left = static_cast<std::int64_t>(std::lround(box.x));
    const auto top = static_cast<std::int64_t>(std::lround(box.y));
    const auto right = static_cast<std::int64_t>(std::lround(box.x + box.width));
    const auto bottom = static_cast<std::int64_t>(std::lround(box.y + box.height));
    std::array<bool, 4> sides{};
    std::uint64_t astray = 0;
    for (std::int64_t y = 0; y < shot.height; ++y) {
        for (std::int64_t x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = &shot.bgra[(y * std::size_t{shot.width} + x) * 4];
            if (!(p[2] == 255 && p[1] == 0 && p[0] == 255)) continue;
            const bool ring = x >= left - 3 && x < right + 3 && y >= top - 3 && y < bottom + 3 &&
                              !(x >= left && x < right && y >= top && y < bottom);
            if (!ring) {
                ++astray;
                continue;
            }
            sides[0] = sides[0] || x < left;
            sides[1] = sides[1] || y < top;
            sides[2] = sides[2] || x >= right;
            sides[3] = sides[3] || y >= bottom;
        }
    }
    return astray == 0 && sides == std::array<bool, 4>{true, true, true, true};
}

// The texts of two layouts, alike in every place and box.
bool SameTexts(const live::LayoutMessage& a, const live::LayoutMessage& b) {
    if (a.texts.size() != b.texts.size() || a.documentWidth != b.documentWidth ||
        a.documentHeight != b.documentHeight) {
        return false;
    }
    for (std::size_t i = 0; i < a.texts.size(); ++i) {
        if (a.texts[i].index != b.texts[i].index || a.texts[i].boxes != b.texts[i].boxes)
            return false;
    }
    return true;
}

// The report's rows of `page` measured under `layout` as the program
// measures them, against rows made from the screenshot's pixels under each
// row's boxes: the same texts tied to the same boxes (by their place in the
// program's tree, which must be the browser's), the same pixels, so the
// same numbers. Prints the rows compared; false where any differs.
bool CompareRows(const Page& page, const live::LayoutMessage& layout, const Shot& shot,
                 const std::vector<std::uint8_t>& image) {
    const PageColours colours =
        ReadPageColours(page.editorText, ShiftJisCodePage(), SystemAnsiEncoder());
    const DecodedImage decoded{kImageWidth, kImageHeight, image};
    const LuminanceHistogram whole =
        LuminanceHistogram::FromBgra(image, kImageWidth, kImageHeight, kImageWidth * 4, kPage);
    const LaidOutRows rows = MeasureLaidOut(colours, layout, decoded, whole, kPage);
    if (!rows.refusal.empty() || rows.changedTexts > 0) {
        std::printf("  rows: %s, %zu texts not the browser's\n",
                    rows.refusal.empty() ? "tied" : rows.refusal.c_str(), rows.changedTexts);
        return false;
    }
    std::size_t compared = 0;
    std::size_t unequal = 0;
    for (std::size_t r = 0; r < colours.runs.size(); ++r) {
        const TextRun& run = colours.runs[r];
        if (run.backing.kind != Backing::Kind::kImage || rows.boxes[r].empty()) continue;
        const LuminanceHistogram drawn =
            HistogramOf(ShotCounts(shot, rows.boxes[r], layout.pixelRatio));
        const LegibilityRow expected =
            LegibilityRows(drawn, std::span<const TextRun>(&run, 1)).front();
        const LegibilityRow& counted = rows.rows[r];
        ++compared;
        if (counted.pixelCount != expected.pixelCount ||
            counted.pixelsAt45 != expected.pixelsAt45 || counted.pixelsAt3 != expected.pixelsAt3 ||
            counted.verdict != expected.verdict || counted.lowestRatio != expected.lowestRatio ||
            counted.highestRatio != expected.highestRatio) {
            if (unequal++ < 3) {
                std::printf("\n  row %zu \"%s\": %u pixels, %u at 4.5:1 counted; %u, %u drawn", r,
                            run.sample.substr(0, 16).c_str(), counted.pixelCount,
                            counted.pixelsAt45, expected.pixelCount, expected.pixelsAt45);
            }
        }
    }
    std::printf("%s  rows: %zu over the image compared, %zu differ, %zu measured whole\n",
                unequal > 0 ? "\n" : "", compared, unequal, rows.wholeImageRows);
    return compared > 0 && unequal == 0;
}

// One page: whether its layout is read and, for a page of ours, whether
// every text's counted pixels are the screenshot's, and so every row's.
bool Compare(const std::string& folder, const Page& page, std::uint64_t version,
             const std::vector<std::uint8_t>& image) {
    const std::string body = ReadFile(folder + "/layout-" + page.name + ".json");
    const auto read = live::ReadLayoutMessage(body, version);
    if (const auto* refusal = std::get_if<live::LayoutRefusal>(&read)) {
        std::printf("%s: the layout (%zu bytes) is refused: %s\n", page.name.c_str(), body.size(),
                    refusal->reason.c_str());
        return false;
    }
    const live::LayoutMessage& layout = std::get<live::LayoutMessage>(read);
    std::size_t boxes = 0;
    for (const live::LayoutText& text : layout.texts) boxes += text.boxes.size();
    const live::LayoutLimits limits;
    std::printf("%s: layout of %zu bytes, %zu texts, %zu boxes (limits %zu bytes, %zu, %zu)",
                page.name.c_str(), body.size(), layout.texts.size(), boxes, limits.largestMessage,
                limits.mostTexts, limits.mostBoxes);
    // At a display's own ratio the window's height may miss by a pixel.
    if (layout.pixelRatio != page.ratio || layout.viewportWidth != page.width ||
        std::abs(layout.viewportHeight - page.height) > 1 || layout.texts.empty()) {
        std::printf(": not the window or texts it was opened with\n");
        return false;
    }
    if (page.readOnly) {
        std::printf("\n");
        return true;
    }
    if (!layout.background || !layout.background->image.ends_with("/image.png") ||
        layout.background->imageWidth != kImageWidth ||
        layout.background->imageHeight != kImageHeight) {
        std::printf(": not the canvas's image\n");
        return false;
    }
    Shot shot;
    const std::string shotPath = folder + "/shot-" + page.name + ".png";
    if (!ReadShot(shotPath, shot) ||
        shot.width != static_cast<std::uint32_t>(std::lround(layout.documentWidth * page.ratio)) ||
        shot.height !=
            static_cast<std::uint32_t>(std::lround(layout.documentHeight * page.ratio))) {
        std::printf(": %s is not a screenshot of the document\n", shotPath.c_str());
        return false;
    }
    if (page.name == "wrapping") {
        // Posted again after the window was made 250 wide, then zoomed to 2x.
        const auto resized = live::ReadLayoutMessage(
            ReadFile(folder + "/layout-" + page.name + "-resized.json"), version);
        const auto zoomed = live::ReadLayoutMessage(
            ReadFile(folder + "/layout-" + page.name + "-zoomed.json"), version);
        const auto* narrower = std::get_if<live::LayoutMessage>(&resized);
        const auto* larger = std::get_if<live::LayoutMessage>(&zoomed);
        if (!narrower || narrower->viewportWidth != 250 || narrower->texts.empty() ||
            narrower->texts[0].boxes.size() <= layout.texts[0].boxes.size() || !larger ||
            larger->pixelRatio != 2 || larger->viewportWidth != 250) {
            std::printf(": no new layout after a resize and a zoom\n");
            return false;
        }
        std::printf(" (%zu lines at 250 wide, again at 2x)", narrower->texts[0].boxes.size());
    }
    if (!page.marks.empty()) {
        // The page as it is without marks, laid out before it.
        const std::vector<Page> pages = Pages();
        std::size_t plain = 0;
        while (pages[plain].editorText != page.editorText || !pages[plain].marks.empty()) ++plain;
        const auto before = live::ReadLayoutMessage(
            ReadFile(folder + "/layout-" + pages[plain].name + ".json"), 100 + plain);
        const auto* unmarked = std::get_if<live::LayoutMessage>(&before);
        const auto marked = std::find_if(layout.texts.begin(), layout.texts.end(),
                                         [](const live::LayoutText& t) { return t.index == 8; });
        const bool same = unmarked && SameTexts(layout, *unmarked);
        const bool outlined = marked != layout.texts.end() && Outlined(shot, marked->boxes[0]);
        std::printf(": laid out %s the page without marks; text 8 %s\n", same ? "as" : "NOT as",
                    outlined ? "outlined" : "NOT outlined as asked");
        return same && outlined;
    }
    const CanvasBackground& background = *layout.background;
    const CssRect document{0, 0, layout.documentWidth, layout.documentHeight};
    const auto made =
        CanvasBackgroundMap::Make(background, background.area, kImageWidth, kImageHeight);
    if (const auto* reason = std::get_if<std::string>(&made)) {
        std::printf(": not mapped: %s\n", reason->c_str());
        return false;
    }
    const CanvasBackgroundMap& map = std::get<CanvasBackgroundMap>(made);
    std::uint64_t compared = 0;
    std::uint64_t differ = 0;
    std::size_t texts = 0;
    std::size_t unequal = 0;
    double lowest[2][2] = {{21, 21}, {21, 21}};
    if (page.snapping) {
        std::vector<const live::LayoutText*> spans;
        for (const live::LayoutText& text : layout.texts) {
            const std::array<std::uint8_t, 4> red{255, 0, 0, 255};
            if (text.layers.size() == 1 && text.layers[0].rgba == red && text.boxes.size() == 1)
                spans.push_back(&text);
        }
        const std::uint64_t misses = SnappingMisses(shot, spans, layout.pixelRatio);
        std::printf(" (%zu red spans, %llu device pixels painted off their snapped boxes)",
                    spans.size(), static_cast<unsigned long long>(misses));
        if (spans.size() != 24 || misses != 0) {
            std::printf("\n");
            return false;
        }
    }
    for (const live::LayoutText& text : layout.texts) {
        // A backing's own pixels are not the image's.
        if (!text.layers.empty()) continue;
        std::vector<CssRect> rects;
        for (const live::LayoutBox& box : text.boxes)
            rects.push_back({box.x, box.y, box.width, box.height});
        const TextCoverage coverage = CoverageOf(rects, layout.pixelRatio, map, document);
        LuminanceHistogram::Builder counted(kPage);
        AddCoveredPixels(counted, coverage, 0, kImageHeight, image, kImageWidth, kImageWidth * 4);
        if (coverage.uncovered > 0) counted.AddOpaque(kPage, coverage.uncovered);
        const auto expected = Counts(counted);
        const auto drawn = ShotCounts(shot, text.boxes, layout.pixelRatio);
        const std::uint64_t wrong = Differing(expected, drawn);
        if (page.filtered) {
            // How far the nearest pixels' answer is from the filtered ones'.
            for (int i = 0; i < 2; ++i) {
                const Rgb ink = i == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                lowest[i][0] = std::min(lowest[i][0], HistogramOf(expected).LowestRatio(ink));
                lowest[i][1] = std::min(lowest[i][1], HistogramOf(drawn).LowestRatio(ink));
            }
        }
        ++texts;
        compared += coverage.covered + coverage.uncovered;
        differ += wrong;
        if (wrong > 0 && unequal++ < 3 && !page.filtered) {
            std::printf("\n  text %zu \"%s\": %llu of %llu pixels differ", text.index,
                        text.text.substr(0, 24).c_str(), static_cast<unsigned long long>(wrong),
                        static_cast<unsigned long long>(coverage.covered + coverage.uncovered));
        }
    }
    std::printf("%s: %zu texts over the image, %llu device pixels, %llu differ%s\n",
                unequal > 0 && !page.filtered ? "\n " : "", texts,
                static_cast<unsigned long long>(compared), static_cast<unsigned long long>(differ),
                page.filtered ? " (the image filtered: shown, not required)" : "");
    if (page.filtered) {
        std::printf("  white text's lowest ratio %.3f counted, %.3f drawn; black's %.3f, %.3f\n",
                    lowest[0][0], lowest[0][1], lowest[1][0], lowest[1][1]);
    }
    const bool textsAgree = texts > 0 && compared > 0 && (page.filtered || differ == 0);
    if (page.filtered || page.snapping) return textsAgree;
    return CompareRows(page, layout, shot, image) && textsAgree;
}

}  // namespace
}  // namespace tintframe

int main(int argc, char** argv) {
    using namespace tintframe;
    if (argc < 3) return 2;
    const std::string command = argv[1];
    const std::string folder = argv[2];
    if (command == "write") return Write(folder, argc - 3, argv + 3);
    if (command != "compare" || argc != 3) return 2;
    const std::vector<std::uint8_t> image = ImageBgra();
    const std::vector<Page> pages = AllPages(folder);
    bool good = true;
    for (std::size_t i = 0; i < pages.size(); ++i)
        good = Compare(folder, pages[i], 100 + i, image) && good;
    return good ? 0 : 1;
}
