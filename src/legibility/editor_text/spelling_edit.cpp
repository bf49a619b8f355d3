#include "legibility/editor_text/spelling_edit.h"

#include <vector>

#include "text/ansi_text.h"

namespace tintframe {

std::optional<SpellingEdit> RewriteSpellings(WideStringView editorText, const AnsiEncoder& encoder,
                                             std::span<const SourceSpan> spellings,
                                             std::string_view colour) {
    if (spellings.empty()) return std::nullopt;
    std::vector<std::size_t> offsets;
    offsets.reserve(spellings.size() * 2);
    for (const SourceSpan& span : spellings) {
        if (!offsets.empty() && span.offset < offsets.back()) return std::nullopt;
        offsets.push_back(span.offset);
        offsets.push_back(span.offset + span.length);
    }
    const std::vector<std::size_t> at = WideIndicesOf(editorText, encoder, offsets);
    if (at.back() > editorText.size() || at.front() == editorText.size()) return std::nullopt;
    // The page's bytes end where the text ends: a place past them is stale.
    if (ToAnsiText(editorText, encoder).size() < offsets.back()) return std::nullopt;

    const WideString replacement(colour.begin(), colour.end());
    SpellingEdit edit{at.front(), at.back(), {}};
    for (std::size_t i = 0; i < at.size(); i += 2) {
        if (i > 0) edit.text.append(editorText.substr(at[i - 1], at[i] - at[i - 1]));
        edit.text += replacement;
    }
    return edit;
}

}  // namespace tintframe
