#include "legibility/page_walk/page_style_sheets.h"

#include <algorithm>
#include <array>
#include <string>

#include "legibility/css/user_agent_sheet.h"
#include "text/ascii.h"

namespace tintframe {
namespace {

using html::Node;

// Offsets of the browser's own sheets lie past any page, so nothing there
// is ever taken for a place in the editor's HTML.
constexpr std::size_t kUserAgentOffset = std::size_t{1} << 31;

void Note(std::vector<Unread>& unread, Unread what) {
    if (std::find(unread.begin(), unread.end(), what) == unread.end()) unread.push_back(what);
}

bool HasToken(std::string_view list, std::string_view token) {
    return ascii::AnyWord(
        list, [&](std::string_view word) { return ascii::EqualIgnoringCase(word, token); });
}

// The text of an element: its text children, and where the first stands.
std::string ChildText(const html::Document& document, html::NodeId element, std::size_t& offset) {
    std::string text;
    bool first = true;
    for (html::NodeId c = document[element].firstChild; c != html::kNoNode;
         c = document[c].nextSibling) {
        const Node& child = document[c];
        if (child.kind != Node::Kind::kText) continue;
        if (first) offset = child.offset;
        first = false;
        text += child.text;
    }
    return text;
}

bool IsJavaScriptType(std::string_view type) {
    type = ascii::Trim(type);
    if (type.empty() || ascii::EqualIgnoringCase(type, "module")) return true;
    // The MIME type's essence: parameters are not allowed for a script.
    constexpr std::array<std::string_view, 16> kTypes = {"application/ecmascript",
                                                         "application/javascript",
                                                         "application/x-ecmascript",
                                                         "application/x-javascript",
                                                         "text/ecmascript",
                                                         "text/javascript",
                                                         "text/javascript1.0",
                                                         "text/javascript1.1",
                                                         "text/javascript1.2",
                                                         "text/javascript1.3",
                                                         "text/javascript1.4",
                                                         "text/javascript1.5",
                                                         "text/jscript",
                                                         "text/livescript",
                                                         "text/x-ecmascript",
                                                         "text/x-javascript"};
    return std::any_of(kTypes.begin(), kTypes.end(), [&](std::string_view known) {
        return ascii::EqualIgnoringCase(type, known);
    });
}

}  // namespace

bool ScriptRuns(const html::Document& document, html::NodeId script) {
    const Node& node = document[script];
    if (const html::Attribute* type = node.Find("type")) {
        if (!IsJavaScriptType(type->value)) return false;
    } else if (const html::Attribute* language = node.Find("language")) {
        if (!language->value.empty() &&
            !IsJavaScriptType("text/" + std::string(ascii::Trim(language->value)))) {
            return false;
        }
    }
    if (node.Find("src")) return true;
    std::size_t offset = 0;
    const std::string code = ChildText(document, script, offset);
    return std::any_of(code.begin(), code.end(), [](char c) { return !ascii::IsSpace(c); });
}

std::vector<Unread> AddPageStyleSheets(const html::Document& document, css::StyleSheetSet& sheets) {
    std::vector<Unread> unread;
    sheets.Add(css::UserAgentStyleSheet(), kUserAgentOffset, css::Origin::kUserAgent);
    if (document.quirksMode) {
        sheets.Add(css::QuirksUserAgentStyleSheet(), kUserAgentOffset, css::Origin::kUserAgent);
    }
    for (const html::NodeId id : document.sheetElements) {
        const Node& node = document[id];
        if (node.inTemplateContents) continue;
        const bool html = node.ns == html::Namespace::kHtml;
        const bool svg = node.ns == html::Namespace::kSvg;
        if ((html || svg) && node.name == "style") {
            if (const html::Attribute* type = node.Find("type")) {
                if (!type->value.empty() && !ascii::EqualIgnoringCase(type->value, "text/css")) {
                    continue;
                }
            }
            // A sheet whose media does not hold is left out whole; an
            // empty attribute is no media query at all.
            const html::Attribute* media = node.Find("media");
            if (media && !ascii::Trim(media->value).empty() && !sheets.MediaMatches(media->value)) {
                continue;
            }
            std::size_t offset = node.offset;
            const std::string text = ChildText(document, id, offset);
            // The element is the sheet's owner, whose parent an @scope
            // without a prelude scopes to.
            const css::StyleSheetNotes notes = sheets.Add(text, offset, css::Origin::kAuthor, id);
            if (notes.hasImport) Note(unread, Unread::kImportedStyleSheet);
        } else if (html && node.name == "link") {
            const html::Attribute* rel = node.Find("rel");
            if (rel && HasToken(rel->value, "stylesheet") && node.Find("href")) {
                Note(unread, Unread::kLinkedStyleSheet);
            }
        } else if ((html || svg) && node.name == "script" && ScriptRuns(document, id)) {
            Note(unread, Unread::kScript);
        }
    }
    return unread;
}

}  // namespace tintframe
