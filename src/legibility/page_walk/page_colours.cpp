#include "legibility/page_walk/page_colours.h"

#include <string>
#include <utility>

#include "legibility/css/cascade.h"
#include "legibility/html/parse_document.h"
#include "legibility/page_walk/page_style_sheets.h"
#include "legibility/page_walk/page_walk.h"
#include "legibility/page_walk/text_runs.h"
#include "test_page/page.h"

namespace tintframe {
namespace {

// Any reference does: the report reads the page as written for some image.
constexpr std::string_view kImageReference = "image";

}  // namespace

PageColours ReadPageColours(std::string_view editorHtml, const CodePage& codePage,
                            const AnsiEncoder& encoder, ViewportSize viewport, TextPlaces places) {
    const PagePieces pieces = PageFor(kImageReference, editorHtml);
    const std::string page = PageTextForEditor(kImageReference, editorHtml);
    const std::size_t editorBegin = pieces.head.size();
    const std::size_t editorEnd = editorBegin + editorHtml.size();

    const html::Document document = html::ParseDocument(page, codePage, encoder);
    css::StyleSheetSet sheets(document, codePage, {viewport.width, viewport.height});
    sheets.KeepOnly(css::CascadeReads);
    PageColours colours;
    colours.unread = AddPageStyleSheets(document, sheets);
    if (sheets.AnsweredMedia()) colours.mediaAnsweredFor = viewport;

    css::Provenance provenance(editorBegin, editorEnd);
    css::Cascade cascade({document, sheets, codePage, provenance, editorBegin, document.quirksMode,
                          viewport.width, viewport.height});
    std::string noBreakSpace;
    const WideChar nbsp = static_cast<WideChar>(0xA0);
    if (!encoder.TryEncode(WideStringView(&nbsp, 1), noBreakSpace)) noBreakSpace.clear();
    TextRunBuilder runs(page, editorBegin, editorEnd, codePage, provenance,
                        std::move(noBreakSpace));
    walk::PageWalk pageWalk(document, cascade, runs,
                            places == TextPlaces::kRecord ? &colours.placed : nullptr, codePage,
                            encoder);
    colours.pageBackground = pageWalk.Walk();
    colours.runs = runs.Finish();
    return colours;
}

}  // namespace tintframe
