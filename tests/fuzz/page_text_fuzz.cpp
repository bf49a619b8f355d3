// Fuzzes the editor's lines and the page text built from them, or from the
// editor's text whole. Input: the image reference, a line feed, the editor's
// text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "reference_page.h"
#include "test_page/page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tintframe;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t feed = input.find('\n');
    const std::string_view reference = input.substr(0, feed);
    const std::string_view text = feed == std::string_view::npos ? "" : input.substr(feed + 1);
    const bool endsWithBreak = text.ends_with("\r\n");

    // The lines joined by CR LF give the text back: no byte is lost or added,
    // however long a line, and only CR LF divides lines.
    const std::vector<std::string> lines = reference::EditorLines(text);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find("\r\n") == std::string::npos);
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    if (endsWithBreak) joined += "\r\n";
    FUZZ_CHECK(joined == text);

    // The page is the text between its fixed head and tail, every line ended.
    const std::string page = reference::PageText(reference, lines);
    std::string expected = "<HTML>\r\n\r\n<BODY BACKGROUND=\"";
    expected += reference;
    expected += "\" >\r\n\r\n";
    expected += text;
    if (!text.empty() && !endsWithBreak) expected += "\r\n";
    expected += "</BODY>\r\n</HTML>\r\n";
    FUZZ_CHECK(page == expected);
    // The page made from the editor's text whole is the same page.
    FUZZ_CHECK(PageTextForEditor(reference, text) == page);

    // Read back as an editor would, the page has six lines more than the body.
    const std::vector<std::string> pageLines = reference::EditorLines(page);
    FUZZ_CHECK(pageLines.size() == lines.size() + 6);
    FUZZ_CHECK(pageLines[2] == "<BODY BACKGROUND=\"" + std::string(reference) + "\" >");
    for (std::size_t i = 0; i < lines.size(); ++i) FUZZ_CHECK(pageLines[4 + i] == lines[i]);
    return 0;
}
