#include "legibility/css/content_value.h"

#include "legibility/css/value_pieces.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

using value::IsKeyword;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsHex(char c) {
    return HexValue(c) >= 0;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii::Lower(c);
    return lower;
}

std::optional<ContentItem> ItemOf(const value::Component& component) {
    using Kind = ContentItem::Kind;
    const std::string_view text = component.text;
    if (text.empty()) return std::nullopt;
    if (text.front() == '"' || text.front() == '\'')
        return ContentItem{Kind::kString, StringText(text)};
    if (component.function) {
        const std::string_view name = value::FunctionName(component);
        const std::string_view arguments = ascii::Trim(value::FunctionArguments(component));
        if (IsKeyword(name, "attr")) {
            const std::vector<value::Component> parts = value::Components(arguments);
            if (parts.empty() || parts[0].function) return std::nullopt;
            return ContentItem{Kind::kAttr, LowerAscii(parts[0].text)};
        }
        if (IsKeyword(name, "counter") || IsKeyword(name, "counters")) {
            const std::vector<value::Component> parts = value::Components(arguments);
            if (parts.empty()) return std::nullopt;
            std::string style = "decimal";
            if (!parts.empty() && IsKeyword(parts.back().text, "none")) style = "none";
            return ContentItem{Kind::kCounter, style};
        }
        if (IsKeyword(name, "url") || IsKeyword(name, "image-set") ||
            IsKeyword(name, "-webkit-image-set") || IsKeyword(name, "image") ||
            ascii::EndsWithIgnoringCase(name, "gradient")) {
            return ContentItem{Kind::kImage, {}};
        }
        return std::nullopt;
    }
    if (ascii::StartsWithIgnoringCase(text, "url(")) return ContentItem{Kind::kImage, {}};
    if (IsKeyword(text, "open-quote")) return ContentItem{Kind::kOpenQuote, {}};
    if (IsKeyword(text, "close-quote")) return ContentItem{Kind::kCloseQuote, {}};
    if (IsKeyword(text, "no-open-quote")) return ContentItem{Kind::kNoOpenQuote, {}};
    if (IsKeyword(text, "no-close-quote")) return ContentItem{Kind::kNoCloseQuote, {}};
    return std::nullopt;
}

}  // namespace

// A string's characters: an escaped ASCII character as itself, any other
// escaped one as a numeric character reference, as the page's text holds
// what its code page cannot.
std::string StringText(std::string_view quoted) {
    if (quoted.size() < 1) return {};
    const char quote = quoted.front();
    std::string_view inner = quoted.substr(1);
    if (!inner.empty() && inner.back() == quote) inner.remove_suffix(1);
    std::string text;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '\\' || i + 1 >= inner.size()) {
            text += inner[i];
            continue;
        }
        if (!IsHex(inner[i + 1])) {
            if (inner[i + 1] != '\n') text += inner[i + 1];  // an escaped newline is nothing
            ++i;
            continue;
        }
        unsigned long code = 0;
        std::size_t j = i + 1;
        for (; j < inner.size() && j < i + 7 && IsHex(inner[j]); ++j) {
            code = code * 16 + static_cast<unsigned long>(HexValue(inner[j]));
        }
        if (j < inner.size() && ascii::IsSpace(inner[j])) ++j;  // one white space ends it
        i = j - 1;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code == 0xA0) {
            text += ' ';  // a no-break space draws no ink either
        } else {
            text += "&#" + std::to_string(code) + ";";
        }
    }
    return text;
}

std::optional<Content> ParseContent(std::string_view text) {
    text = ascii::Trim(text);
    Content content;
    if (IsKeyword(text, "normal")) {
        content.normal = true;
        return content;
    }
    if (IsKeyword(text, "none")) {
        content.none = true;
        return content;
    }
    for (const value::Component& component : value::Components(text)) {
        if (component.text == "/") break;  // the alternative text is for speech
        std::optional<ContentItem> item = ItemOf(component);
        if (!item) return std::nullopt;
        content.items.push_back(std::move(*item));
    }
    if (content.items.empty()) return std::nullopt;
    return content;
}

}  // namespace tintframe::css
