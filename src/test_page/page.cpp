#include "test_page/page.h"

#include "test_page/relative_path.h"

namespace tintframe {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHead = "<HTML>\r\n\r\n<BODY BACKGROUND=\"";
constexpr std::string_view kBodyTagEnd = "\" >\r\n\r\n";
constexpr std::string_view kTail = "</BODY>\r\n</HTML>\r\n";

}  // namespace

std::string ImageReference(std::string_view pagePath, std::string_view imagePath, bool relative,
                           const CodePage& cp) {
    if (!relative) return std::string(imagePath);
    return MakeRelativePath(pagePath, imagePath, cp, '/');
}

PagePieces PageFor(std::string_view imageReference, std::string_view editorText) {
    PagePieces pieces;
    pieces.head.reserve(kHead.size() + imageReference.size() + kBodyTagEnd.size());
    pieces.head += kHead;
    pieces.head += imageReference;
    pieces.head += kBodyTagEnd;
    pieces.text = editorText;
    // The editor reports no empty last line: a text without a final line
    // break still ends every line in the page.
    if (!editorText.empty() && !editorText.ends_with(kLineEnd)) pieces.lineCloser = kLineEnd;
    pieces.tail = kTail;
    return pieces;
}

std::string PageTextForEditor(std::string_view imageReference, std::string_view editorText) {
    const PagePieces pieces = PageFor(imageReference, editorText);
    std::string page;
    page.reserve(pieces.Size());
    for (const std::string_view piece : pieces.Views()) page += piece;
    return page;
}

}  // namespace tintframe
