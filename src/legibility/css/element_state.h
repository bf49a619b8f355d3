#pragma once

#include <string_view>

#include "legibility/html/document.h"

// What the HTML Standard's pseudo-classes (section 4.16, Selectors) say of
// an element as the page's HTML leaves it, before anyone has typed or
// clicked: Chromium's answers where it goes its own way.
namespace tintframe::css::state {

using html::Document;
using html::NodeId;

// a and area elements with an href: what :link and :visited match. Inline:
// asked of every element, and the tag answers for nearly all.
inline bool IsLink(const html::Node& element) {
    return (element.Is(html::Tag::kA) || element.Is(html::Tag::kArea)) &&
           element.Find("href") != nullptr;
}

// Checkboxes and radio buttons with a checked attribute (the last of a
// radio group), and options the select shows as selected.
bool IsChecked(const Document& document, NodeId element);
// Radio buttons of a group none of which is checked, and progress bars
// without a value.
bool IsIndeterminate(const Document& document, NodeId element);
// A form's first submit button, checked checkboxes and radio buttons, and
// options with a selected attribute.
bool IsDefault(const Document& document, NodeId element);

bool IsDisabled(const Document& document, NodeId element);
bool IsEnabled(const Document& document, NodeId element);
bool IsRequired(const Document& document, NodeId element);
bool IsOptional(const Document& document, NodeId element);
// Text fields and text areas that can be edited, and editing hosts with
// their contents.
bool IsReadWrite(const Document& document, NodeId element);
bool IsPlaceholderShown(const Document& document, NodeId element);
// details and dialog elements with an open attribute.
bool IsOpen(const Document& document, NodeId element);
// Every element but a custom element, which no script has defined here.
bool IsDefined(const Document& document, NodeId element);

enum class Validity : unsigned char { kNone, kValid, kInvalid };
// :valid and :invalid: controls that take part in constraint validation,
// forms and fieldsets by what they hold.
Validity ValidityOf(const Document& document, NodeId element);
// :in-range and :out-of-range: number, range and date-like inputs.
Validity RangeOf(const Document& document, NodeId element);

// The page's default language: the content of its last Content-Language
// meta, up to a comma; empty when none says.
std::string_view DefaultLanguage(const Document& document);

// :lang(): the element's language (its nearest lang attribute, else the
// page's default language) is `range` or begins with `range` and "-",
// ignoring ASCII case.
bool MatchesLang(const Document& document, NodeId element, std::string_view range,
                 std::string_view defaultLanguage);
// The element's directionality is right to left.
bool IsRightToLeft(const Document& document, NodeId element);

}  // namespace tintframe::css::state
