#include "legibility/editor_text/source_place.h"

#include <array>
#include <string>

#include "text/ansi_text.h"
#include "text/char_walk.h"

namespace tintframe {

std::optional<std::size_t> OffsetOfPlace(std::string_view html, const CodePage& codePage,
                                         std::size_t line, std::size_t column) {
    if (line == 0 || column == 0) return std::nullopt;
    std::size_t pos = 0;
    for (std::size_t at = 1; at < line; ++at) {
        const std::size_t end = html.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) return std::nullopt;
        pos = end + (html[end] == '\r' && end + 1 < html.size() && html[end + 1] == '\n' ? 2 : 1);
    }
    for (std::size_t at = 1; at < column; ++at) {
        if (pos >= html.size() || html[pos] == '\r' || html[pos] == '\n') return std::nullopt;
        pos += CharLengthAt(codePage, html, pos);
    }
    return pos;
}

std::optional<std::size_t> PlaceInEditor(WideStringView editorText, const AnsiEncoder& encoder,
                                         const CodePage& codePage, const TextRun& run) {
    const std::string html = ToAnsiText(editorText, encoder);
    std::optional<std::size_t> offset;
    if (!run.spellings.empty()) {
        offset = run.spellings.front().offset;
    } else {
        offset = OffsetOfPlace(html, codePage, run.line, run.column);
    }
    if (!offset || *offset > html.size()) return std::nullopt;
    const std::array<std::size_t, 1> offsets{*offset};
    return WideIndicesOf(editorText, encoder, offsets).front();
}

}  // namespace tintframe
