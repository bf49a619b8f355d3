#pragma once

#include <cstdint>
#include <string_view>

#include "legibility/html/document.h"
#include "text/code_page.h"

// Comparisons of names and attribute values as selectors make them: over
// characters of the code page, so a trail byte is never taken for an ASCII
// letter ("ア" is 0x83 0x41, and its "A" neither matches [title*=A] nor
// folds to "a").
namespace tintframe::css {

// Bytes of the character at `pos`: a lead byte takes the byte after it,
// unless that byte cannot be a trail byte (below 0x40, or DEL).
inline std::size_t CharLength(const CodePage& codePage, std::string_view text, std::size_t pos) {
    if (pos + 1 >= text.size()) return 1;
    const auto byte = static_cast<unsigned char>(text[pos]);
    const auto after = static_cast<unsigned char>(text[pos + 1]);
    return byte >= 0x80 && codePage.IsLeadByte(byte) && after >= 0x40 && after != 0x7F ? 2 : 1;
}

// Whether `pos` starts a character.
bool AtCharBoundary(const CodePage& codePage, std::string_view text, std::size_t pos);

bool EqualText(const CodePage& codePage, std::string_view a, std::string_view b, bool caseBlind);
bool StartsWithText(const CodePage& codePage, std::string_view text, std::string_view prefix,
                    bool caseBlind);
bool EndsWithText(const CodePage& codePage, std::string_view text, std::string_view suffix,
                  bool caseBlind);
bool ContainsText(const CodePage& codePage, std::string_view text, std::string_view part,
                  bool caseBlind);

// A hash that agrees with EqualText: ASCII letters folded when caseBlind
// (trail bytes too, which only ever makes more names share a hash), so a
// name hashes alike folded and already in lower case.
std::uint64_t HashText(std::string_view text, bool caseBlind);

// HashText of an element's name as type selectors compare it: exact for an
// HTML element, folded for others; the names of known HTML tags (lower-case
// already) from a table.
std::uint64_t ElementNameHash(const html::Node& element);

}  // namespace tintframe::css
