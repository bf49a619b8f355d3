#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/measure/report.h"
#include "legibility/page_walk/unread.h"
#include "legibility/page_walk/viewport_size.h"

// The report as text, for the window and the clipboard. Words are Japanese,
// kept in the source as UTF-8 and returned as UTF-8 (the functions ending in
// Utf8); the window converts them to UTF-16. Numbers are ASCII with "." as
// the decimal point, whatever the locale.
namespace tintframe {

// Two decimals, rounded down, so a ratio under 4.5:1 never shows as 4.50
// nor one under 3:1 as 3.00: "21.00", "5.25", "3.99" for red on white.
std::string RatioText(double ratio);

// `part` of `whole` in percent with one decimal, rounded down the same way:
// "100.0" only when every pixel counts, "0.0" for none or no pixels at all.
std::string ShareText(std::uint32_t part, std::uint32_t whole);

std::string_view VerdictUtf8(Verdict verdict);
std::string_view ColumnTitleUtf8(ReportColumn column);
// A colour as CSS writes it: "#RRGGBB", or "#RRGGBBAA" when translucent.
std::string ColourText(Rgba colour);
// 画像, 画像+半透明, the opaque colour "#RRGGBB", or 測定なし.
std::string BackingUtf8(const Backing& backing);

// A row's cell as the window shows it and the copy holds it: the text's
// colour, a ratio, a share, a verdict, the backing, 大きな文字 or 本文, the
// place in the HTML as "line:column" (empty when not known), and the two
// suggestions (empty for a row that reads; "-" for a backing where the text
// stands on an opaque colour). A row measured against nothing has "-" for
// each number and suggestion.
std::string CellUtf8(const LegibilityRow& row, ReportColumn column);
// Texts among which, in any font, is the widest a column's cell can show:
// each form of its cells with each digit in every place (a proportional
// font may draw one digit wider than another). A place takes lines up to
// 99999 and columns up to 9999.
std::vector<std::string> WidestCellsUtf8(ReportColumn column);
// "#RRGGBB", followed by " (大きな文字なら)" when it reaches only 3:1, or なし.
std::string SuggestedColourUtf8(const ColourSuggestion& suggestion);
// The backing as the CSS colour to write, "rgba(0,0,0,0.537)", or なし.
std::string SuggestedBackingUtf8(const std::optional<Rgba>& backing);

// What the summary line says of what the page asks for that the report
// cannot read, each named once in the order given; empty for nothing.
std::string UnreadUtf8(std::span<const Unread> unread);

// What the summary line says of the window size the page's media queries
// were answered for.
std::string MediaAnsweredUtf8(const ViewportSize& viewport);

// Tab-separated: the column titles, then a line per row in the order given,
// every line ended by CR LF.
std::string ReportTsvUtf8(std::span<const LegibilityRow> rows);

// Why an image gave no report.
enum class ImageProblem {
    kUnknownFormat,
    kDamagedFile,
    kEmptyFile,  // 0 bytes
    kCutFile,    // cut short before any of its picture
    kNotFound,
    kCannotOpen,
    kNoCodec,        // a format browsers show that this system cannot decode
    kNotRasterised,  // SVG: shown by browsers, not drawn by the program
    kTooManyPixels,  // more pixels over all frames than a count holds
};

// The report's whole text for an image it cannot read: one line, without a
// line end, saying so and why.
std::string_view UnreadableImageUtf8(ImageProblem problem);

// The line for a format browsers do not show as a page background: the text
// then stands on the page's colour, against which the rows are measured.
std::string_view NotShownFormatUtf8();

// The line for a JPEG cut short (a download under way), counted as the
// browser draws it: its rows down to where the data ends over the page's
// colour, or, `coarse`, the whole picture from the scans the file holds.
std::string_view CutImageUtf8(bool coarse);

// What the summary says of rows measured over every pixel of the image, as
// they are without the browser's layout.
std::string_view WholeImageMeasuredUtf8();

// While the image is being counted.
std::string_view CountingUtf8();

}  // namespace tintframe
