#pragma once

// The reference model of the page, for tests, fuzzing and benchmarks only:
// the page built line by line the plain way, which the program's own page
// (made from the editor's text whole, in pieces) must equal byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace tintframe::reference {

// The editor's text as lines, divided at CR LF. The empty line after a final
// line break is not a line. Lines are kept whole, whatever their length.
inline std::vector<std::string> EditorLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The page's bytes: the HTML and BODY lines around `bodyLines`, each line
// ended by CR LF, the last one too.
inline std::string PageText(std::string_view imageReference,
                            const std::vector<std::string>& bodyLines) {
    std::string page = "<HTML>\r\n\r\n<BODY BACKGROUND=\"";
    page += imageReference;
    page += "\" >\r\n\r\n";
    for (const std::string& line : bodyLines) page += line + "\r\n";
    page += "</BODY>\r\n</HTML>\r\n";
    return page;
}

}  // namespace tintframe::reference
