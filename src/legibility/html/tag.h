#pragma once

#include <cstdint>
#include <string_view>

#include "legibility/html/document.h"

namespace tintframe::html {

// The tag of a lower-case name as the tokenizer writes it (kUnknown for any
// other name).
Tag LookupTag(std::string_view lowerCaseName);

// The lower-case name of a tag, as HTML elements carry it.
std::string_view TagName(Tag tag);

// An element as the rules of tree construction see it: its tag and namespace.
struct ElementKind {
    Tag tag = Tag::kUnknown;
    Namespace ns = Namespace::kHtml;

    bool Is(Tag t) const { return tag == t && ns == Namespace::kHtml; }
};

// The special category of the HTML Standard's parsing section.
bool IsSpecial(ElementKind element);

// a, b, big, code, em, font, i, nobr, s, small, strike, strong, tt, u.
bool IsFormatting(Tag tag);

// h1 to h6.
bool IsHeading(Tag tag);

// The elements "generate implied end tags" closes, and those it closes
// thoroughly (at the end of a template).
bool HasImpliedEndTag(ElementKind element);
bool HasImpliedEndTagThoroughly(ElementKind element);

// The kinds of scope an element is looked for in.
enum class Scope : std::uint8_t { kDefault, kListItem, kButton, kTable };
bool BoundsScope(ElementKind element, Scope scope);

// MathML mi, mo, mn, ms and mtext.
bool IsMathMlTextIntegrationPoint(ElementKind element);

// Start tags that leave foreign content for HTML (font only with color,
// face or size, which the caller checks).
bool BreaksOutOfForeignContent(Tag tag);

}  // namespace tintframe::html
