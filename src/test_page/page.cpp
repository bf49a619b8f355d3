#include "test_page/page.h"

#include "test_page/path_parts.h"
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
    std::string reference = MakeRelativePath(pagePath, imagePath, cp);
    for (std::size_t i = FindSeparator(reference, 0, "\\", cp); i != std::string::npos;
         i = FindSeparator(reference, i + 1, "\\", cp)) {
        reference[i] = '/';
    }
    return reference;
}

// A plain byte search is safe here: CR and LF are never the second byte of a
// double-byte character in the code pages Windows uses.
std::vector<std::string> EditorLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return lines;
}

std::string PageText(std::string_view imageReference, const std::vector<std::string>& bodyLines) {
    // One allocation: the editor may hold megabytes.
    std::size_t size = kHead.size() + imageReference.size() + kBodyTagEnd.size() + kTail.size();
    for (const auto& line : bodyLines) size += line.size() + kLineEnd.size();

    std::string page;
    page.reserve(size);
    page += kHead;
    page += imageReference;
    page += kBodyTagEnd;
    for (const auto& line : bodyLines) {
        page += line;
        page += kLineEnd;
    }
    page += kTail;
    return page;
}

std::string PageTextForEditor(std::string_view imageReference, std::string_view editorText) {
    // The editor may hold megabytes: one allocation and one copy of its text.
    const bool closeLastLine = !editorText.empty() && !editorText.ends_with(kLineEnd);
    std::string page;
    page.reserve(kHead.size() + imageReference.size() + kBodyTagEnd.size() + editorText.size() +
                 (closeLastLine ? kLineEnd.size() : 0) + kTail.size());
    page += kHead;
    page += imageReference;
    page += kBodyTagEnd;
    page += editorText;
    if (closeLastLine) page += kLineEnd;
    page += kTail;
    return page;
}

}  // namespace tintframe
